/*
 * Joins a calendar grid's part objects into one element and keeps what they work out in step with
 * the stored values. A change arrives through a setter or a didChangeValueForKey() hook, and
 * reactToChange() decides which cells, catalogues and lookups to drop or rebuild. Runtime flags,
 * raised for the length of a scope, hold back the grid's own undo and part of those reactions
 * during bulk work. Day selections go through setSelectedDayLayouts(), which also brings the event
 * selection and the inspector's styles into line.
 */
#include "grids/Grid.h"

#include "elements/items/ElementLayoutServices.h"
#include "grids/DayLayout.h"
#include "grids/GridAppearance.h"
#include "grids/GridConstants.h"
#include "grids/GridDictionaryForm.h"
#include "grids/GridDimensions.h"
#include "grids/GridSelectionDrawing.h"
#include "grids/GridWeekDay.h"
#include "grids/GridsLogging.h"
#include "grids/PageMovingChange.h"
#include "grids/mouse/GridDayParts.h"
#include "grids/mouse/GridDrag.h"
#include "grids/mouse/GridDragDriver.h"
#include "grids/mouse/GridMouseEvent.h"
#include "grids/mouse/GridPageView.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"

#include <QLatin1StringView>

#include <optional>

namespace {

// The grid's own keys, in the order of its table.
QStringList ownKeys(const QStringList &classKeys, const QStringList &elementKeys)
{
    // The grid's table derives from the element's, so the element's keys are taken out of the full
    // list and the rest keep their order: a, b, c, d without a, b leaves c, d. removeOne() passes
    // over a key that is not there.
    QStringList keys = classKeys;
    for (const QString &key : elementKeys)
        keys.removeOne(key);
    return keys;
}

// Changes of these move the month shown.
bool isStartKey(const QString &key)
{
    const Grid::Attributes &keys = Grid::keys();
    return key == keys.startMode.name() || key == keys.startOffset.name() || key == keys.startDate.name();
}

// The style-less layouts a lookup makes go with it.
WhenStyleless stylelessFollowing(WhenMissing missing)
{
    // A lookup allowed to make a layout may also give a style-less one a copy of its master; a
    // lookup that only asks changes neither.
    return missing == WhenMissing::Create ? WhenStyleless::CopyMaster : WhenStyleless::LeaveStyleless;
}

} // namespace

const Grid::Attributes &Grid::keys()
{
    // Built on the first call and shared by all grids, so references to its rows stay good for as
    // long as the program runs.
    static const Attributes table;
    return table;
}

const QStringList &Grid::copyKeys()
{
    static const QStringList keys = ownKeys(Grid::keys().copyKeys(), DisplayItem::copyKeys());
    return keys;
}

const QStringList &Grid::appearanceCopyKeys()
{
    static const QStringList keys = ownKeys(Grid::keys().appearanceKeys(), DisplayItem::appearanceCopyKeys());
    return keys;
}

Grid::Grid() = default;

Grid::~Grid() = default;

// The month shown --------------------------------------------------------------------

void Grid::setStartMode(int mode)
{
    // Only a new mode moves the page.
    std::optional<PageMovingChange> change;
    // The bracket has to open before the value is stored and closes when change is destroyed at
    // the end of the method, so fixStartDate() falls inside it too. Setting the mode the grid
    // already has stores it without a bracket, but still runs fixStartDate() for OwnDateStart.
    if (mode != startMode() && PageMovingChange::isUserChange(*this))
        change.emplace(*this, keys().startMode.undoActionName());
    setValue(keys().startMode, mode);
    // The grid's own date begins as the month it showed.
    if (mode == OwnDateStart)
        m_shownMonth.fixStartDate();
}

void Grid::setStartOffset(int offset)
{
    // Declared before the store so that its destructor runs after it. Unlike setStartMode(), this
    // brackets the store even when the offset stays the same.
    const PageMovingChange change(*this, keys().startOffset.undoActionName());
    setValue(keys().startOffset, offset);
}

void Grid::setStartDate(const CalendarDate &date)
{
    const PageMovingChange change(*this, keys().startDate.undoActionName());
    // startDate is computed from startDateString and has no stored value of its own, so the shown
    // month does the storing instead of setValue().
    m_shownMonth.storeStartDate(date);
}

CalendarDate Grid::pageStartDate() const
{
    const ElementLayoutServices *layout = calendarLayout();
    return layout ? layout->currentPageStartDate() : CalendarDate();
}

CalendarDate Grid::pageEndDate() const
{
    const ElementLayoutServices *layout = calendarLayout();
    return layout ? layout->currentPageEndDate() : CalendarDate();
}

// What the kinds answer ------------------------------------------------------------------

QRectF Grid::gridRect() const
{
    // An element of 200 by 100 points at the origin leaves its cells 188 by 88 points at (6, 6).
    // Below 12 points a side the size turns negative, and QRectF then counts the rectangle as
    // invalid.
    constexpr qreal GridInset = 6.0;
    return rects().rectifiedBasePointsDisplayRect().adjusted(GridInset, GridInset, -GridInset, -GridInset);
}

bool Grid::validateValueForKey(QVariant &value, const QString &key)
{
    // The start date is a computed day, so its values are checked as days here and do not reach
    // the element's validation.
    if (key == keys().startDate.name())
        return StoredDay::validateDate(value);
    return DisplayItem::validateValueForKey(value, key);
}

QVariant Grid::valueForKey(const QString &key) const
{
    // The optional says whether the start day answers for this key at all. A null QVariant inside
    // it is still an answer and is returned, not passed over in favour of the element's.
    if (const std::optional<QVariant> day = m_shownMonth.startDay().valueForKey(key))
        return *day;
    return DisplayItem::valueForKey(key);
}

// Week days ---------------------------------------------------------------------------

const GridWeekDayCatalogue &Grid::weekDayCatalogue() const
{
    if (!m_weekDayCatalogue)
        m_weekDayCatalogue.emplace(m_weekDays.days());
    // The reference points into the optional. catalogGridWeekDays() and cleanUpGridInstanceVars()
    // destroy the catalogue it refers to, so do not hold it across a change of the week days.
    return *m_weekDayCatalogue;
}

void Grid::catalogGridWeekDays()
{
    m_weekDayCatalogue.emplace(m_weekDays.days());
}

QString Grid::weekDayNameForGridDay(int column) const
{
    GridWeekDay *day = weekDayOfColumn(column);
    return day ? day->name() : QString();
}

AttributedString Grid::attributedDayNameForGridDay(int column, const DisplayStyle *style) const
{
    const QString name = weekDayNameForGridDay(column);
    // Tests for null and not for empty: weekDayNameForGridDay() answers a null string outside the
    // columns, while a name that is merely empty goes on to get its attributes.
    if (name.isNull())
        return {};
    AttributedString::Attributes attributes{
        {ParagraphStyleAttributeName,
         QVariant::fromValue(ParagraphStyle{TextAlignment::Center, LineBreakMode::TruncatingTail})}};
    // With neither a given style nor a master, the name keeps only its paragraph style.
    if (const DisplayStyle *look = style ? style : masterDayNameDisplayStyle()) {
        attributes.insert(FontAttributeName, look->textFont());
        attributes.insert(ForegroundColorAttributeName, look->textColor());
    }
    return AttributedString(name, attributes);
}

DayLayout *Grid::dayNameLayoutForGridDay(int column, const CalendarDate &start, WhenMissing missing,
                                         WhenStyleless styleless)
{
    const CalendarDate date = dateOfColumn(column, start);
    // A null date is answered quietly here, because dayNameLayoutForDate() would log a warning for
    // it.
    return date.isNull() ? nullptr : dayNameLayoutForDate(date, missing, styleless);
}

DisplayStyle *Grid::dayNameDisplayStyleForGridDay(int column, const CalendarDate &start)
{
    const CalendarDate date = dateOfColumn(column, start);
    return date.isNull() ? nullptr : dayNameDisplayStyleForDate(date);
}

void Grid::weekDayShownChange(GridWeekDay *)
{
    // The catalogue is rebuilt before the selections are cleared, so that anything asking for the
    // columns while they are cleared meets the new ones.
    invalidateDayShapes();
    catalogGridWeekDays();
    clearAllSelections();
}

void Grid::weekDayBecameStartDay(GridWeekDay *day)
{
    // Only one day may start the week. The new start day itself is not touched here; the others
    // lose their mark first, so the catalogue below is built with no second start day among them.
    for (GridWeekDay *other : m_weekDays.days())
        if (other != day && other->starts())
            other->setStarts(false);
    invalidateDayShapes();
    catalogGridWeekDays();
}

void Grid::calendarIntervalNamesChanged()
{
    DisplayItem::calendarIntervalNamesChanged();
    for (GridWeekDay *day : m_weekDays.days())
        day->calendarIntervalNamesChanged();
    catalogGridWeekDays();
    needsDisplay();
}

// Custom sizes ----------------------------------------------------------------------------

GridDimensions *Grid::calendarDimensions() const
{
    // Null when there is no record and also when the stored object is of another class.
    // setupAfterInsert() makes a new record on that answer.
    return dynamic_cast<GridDimensions *>(objectForKey(CalendarDimensionsKey));
}

void Grid::setCalendarDimensions(GridDimensions *dimensions)
{
    setObjectForKey(dimensions, CalendarDimensionsKey);
}

// Day layouts ------------------------------------------------------------------------------

DayLayout *Grid::dayLayoutForDate(const CalendarDate &date, WhenMissing missing)
{
    return dayLayoutForDate(date, missing, stylelessFollowing(missing));
}

DayLayout *Grid::dayLayoutForDate(const CalendarDate &date, WhenMissing missing, WhenStyleless styleless)
{
    // Unlike the title and day-name lookups below, this one takes a null date without a log line.
    if (date.isNull())
        return nullptr;
    return m_dayLayouts.layoutForDate(dayCellKind(date), date, missing, styleless);
}

DayLayout *Grid::titleLayoutForDate(const CalendarDate &date, WhenMissing missing, WhenStyleless styleless)
{
    if (date.isNull()) {
        qCWarning(gridsLog, "Grid::titleLayoutForDate was asked for layout for nil date");
        return nullptr;
    }
    return m_dayLayouts.layoutForDate(GridCellKind::Title, date, missing, styleless);
}

DayLayout *Grid::dayNameLayoutForDate(const CalendarDate &date, WhenMissing missing, WhenStyleless styleless)
{
    if (date.isNull()) {
        qCWarning(gridsLog, "Grid::dayNameLayoutForDate was asked for layout for nil date");
        return nullptr;
    }
    return m_dayLayouts.layoutForDate(GridCellKind::DayName, date, missing, styleless);
}

DisplayStyle *Grid::dayNameDisplayStyleForDate(const CalendarDate &date)
{
    const DayLayout *layout = m_dayLayouts.layoutForDate(GridCellKind::DayName, date, WhenMissing::AnswerNothing,
                                                         WhenStyleless::LeaveStyleless);
    // A missing layout and a layout without a style both fall through to the style the inspector
    // edits for the page, not to the master as in cellDisplayStyle().
    if (DisplayStyle *own = layout ? layout->displayStyle() : nullptr)
        return own;
    return m_inspection.pageStyle(GridCellKind::DayName, date);
}

DisplayStyle *Grid::cellDisplayStyle(GridCellKind kind, const CalendarDate &date) const
{
    const DayLayout *layout = m_dayLayouts.existingLayoutForDate(kind, date);
    DisplayStyle *own = layout ? layout->displayStyle() : nullptr;
    return own ? own : m_masters.master(kind);
}

// Working state ----------------------------------------------------------------------------

void Grid::setSelectedDayLayouts(const QSet<DayLayout *> &layouts)
{
    // A first selection: the inspector turns from the page to the days.
    if (m_selection.selectedDayLayouts().isEmpty())
        m_inspection.clear();
    // The emptiness test above is about the old selection, so it has to come before this line
    // replaces it.
    m_selection.setSelectedDayLayouts(layouts);
    // Selected days push out selected events, but an empty set leaves the events alone.
    // clearSelectedDays() can therefore be called without losing them; clearAllSelections() clears
    // them itself.
    if (!layouts.isEmpty())
        m_eventSelection.clear();
    m_selection.setSelectedDisplayStyles(m_inspection.stylesForSelection(layouts));
    // The panels' grid and day panes switch to the selected days and back.
    m_dayStyles.announceStylesChanged();
    redraw().needsUIUpdate();
    redraw().needsOverlaySelectionUpdate();
    if (!layouts.isEmpty())
        redraw().needsCacheRedisplay();
}

void Grid::clearSelectedDays()
{
    // With no days and no styles selected there is nothing to undo, and going on would still
    // announce a style change and ask for redraws.
    if (!m_selection.selectedDayLayouts().isEmpty() || !m_selection.selectedDisplayStyles().isEmpty())
        setSelectedDayLayouts({});
}

void Grid::clearAllSelections()
{
    clearSelectedDays();
    m_inspection.inspectedElementsChanged();
    m_eventSelection.clear();
}

const GridDayShapes &Grid::dayShapes()
{
    // buildDayShapes() is virtual, and with the base version the shapes stay empty. Callers get a
    // reference to the member itself, so a later invalidateDayShapes() changes what they are
    // holding.
    if (m_dayShapes.isEmpty())
        buildDayShapes();
    return m_dayShapes;
}

void Grid::buildDayShapes()
{
    // The base grid has no cells of its own; its kinds lay them out.
    invalidateDayShapes();
}

// Events shown ---------------------------------------------------------------------------------

const Event *Grid::eventWithTitleBeingEdited() const
{
    // The running edit's own target: however the edit ends, this never outlives it.
    const ElementTitleEditing &editing = titleEditing();
    // The cast answers null when the title being edited belongs to something other than an event.
    return editing.isEditingTitle() ? dynamic_cast<const Event *>(editing.targetTitleEditableObject()) : nullptr;
}

void Grid::drawSelectedEventPaths(QPainter &painter) const
{
    GridSelectionDrawing(*this).drawSelectedEventPaths(painter);
}

QPainterPath Grid::animatedSelectionPath() const
{
    return GridSelectionDrawing(*this).animatedSelectionPath();
}

void Grid::cleanUpGridInstanceVars()
{
    // The parts are cleared directly and not through clearAllSelections(), which would announce
    // style changes and ask for redraws when days are selected. Stored values stay as they are;
    // only the working state goes.
    m_dayShapes.invalidate();
    m_selection.clear();
    m_eventSelection.forget();
    m_inspection.clear();
    m_inspection.temporaryStyles().deleteAll();
    m_weekDayCatalogue.reset();
    m_dimensions.clear();
    m_dayLayouts.clearCatalogues();
    m_shownMonth.startDay().clearCache();
}

// Drags the mouse starts ------------------------------------------------------------------------

bool Grid::didDragDayPartWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    std::unique_ptr<GridDrag> drag = GridDayParts(*this).dragAtPoint(convertPointFromLayout(event.pagePoint));
    if (!drag) {
        view.setInfoString(QString());
        return false;
    }
    // The driver takes over ownership of the drag, so drag is empty after this call.
    view.gridDragDriver().start(std::move(drag), event);
    return true;
}

// Picture files dragged from outside -------------------------------------------------------------

void Grid::setExternalDragTarget(const GridExternalDragTarget &target)
{
    m_externalDragTarget = target;
    redraw().needsCacheRedisplay();
}

void Grid::dragEnteredWithObject(const ExternalDrag &drag)
{
    DisplayItem::dragEnteredWithObject(drag);
    // Entering counts as the first update. A drop uses the target last set, so without this a drop
    // right after entering would have none from this drag.
    dragUpdatedWithObject(drag);
}

void Grid::dragUpdatedWithObject(const ExternalDrag &drag)
{
    setExternalDragTarget(drag.type == DragObjectType::ImageFilePath
                              ? GridExternalDrop(*this).targetAt(convertPointFromLayout(drag.location))
                              : GridExternalDragTarget());
}

void Grid::dragExited()
{
    DisplayItem::dragExited();
    setExternalDragTarget({});
}

void Grid::performDragWithObject(const ExternalDrag &drag)
{
    // Lands on the target last set and does not aim again at the drop point, so the target must
    // not be cleared until after this. An object that is not a string is ignored, yet the drag is
    // still concluded below.
    if (drag.type == DragObjectType::ImageFilePath && drag.object.typeId() == QMetaType::QString)
        GridExternalDrop(*this).dropPicture(drag.object.toString(), m_externalDragTarget);
    // concludeDrag() resets the target without asking for a redraw, so this call is what has the
    // drawing refreshed.
    setExternalDragTarget({});
    concludeDrag();
}

void Grid::concludeDrag()
{
    DisplayItem::concludeDrag();
    m_externalDragTarget = {};
}

// Lifecycle -----------------------------------------------------------------------------------

void Grid::awakeFromInsert()
{
    DisplayItem::awakeFromInsert();
    m_weekDays.insertWeek();
    // The catalogue is built from the week days, so they have to be inserted first.
    catalogGridWeekDays();
    setCalendarDimensions(managedObjectContext()->insertNewObject<GridDimensions>(GridDimensionsEntity));
}

void Grid::awakeFromFetch()
{
    DisplayItem::awakeFromFetch();
    // Comes before the start date is looked at: it empties the start day's cache, so the
    // conversion and the damage test below work from the values just fetched.
    cleanUpGridInstanceVars();
    fixDateBoundaries504();
    if (m_shownMonth.startDay().isDamaged())
        qCWarning(gridsLog, "Grid::awakeFromFetch: the stored start date \"%s\" does not read; kept, the grid shows "
                            "the page's month",
                  qPrintable(startDateString()));
}

void Grid::setupAfterInsert()
{
    DisplayItem::setupAfterInsert();
    m_masters.insertMissing();
    // awakeFromInsert() already makes a record; this covers a grid that gets here without one.
    if (!calendarDimensions())
        setCalendarDimensions(managedObjectContext()->insertNewObject<GridDimensions>(GridDimensionsEntity));
    {
        // A new grid takes the calendar's week-day names of now as its own.
        const GridRuntimeFlags::Scope naming = m_runtimeFlags.raised(GridRuntimeFlags::WeekDaysChanging);
        m_weekDays.syncNames(WeekDayNameSource::Calendar);
    }
    // Comes last, when the masters are in place and the naming flag is down again. With that flag
    // still up, registersOwnUndo() would answer false and reactToChange() would stop halfway.
    postPageChange();
}

void Grid::setupAppearanceAfterInsert()
{
    GridAppearance::setupAppearanceAfterInsert(*this);
}

void Grid::setFactoryAppearance()
{
    DisplayItem::setFactoryAppearance();
    // Follows the element's own reset, because the title master is matched to the title as that
    // reset leaves it.
    m_masters.matchTitleMasterToTitle();
}

void Grid::restoreToDefaultAppearance()
{
    GridAppearance::restoreToDefaultAppearance(*this);
}

// Dictionary form ----------------------------------------------------------------------------

QVariantMap Grid::dictionaryRepresentation() const
{
    QVariantMap dictionary = DisplayItem::dictionaryRepresentation();
    // toMap() gives a copy, so the merged map has to be put back under its key or the additions
    // would be lost. Where both maps have the same key, the grid's entry replaces the element's.
    QVariantMap relationships = dictionary.value(RelationshipsKey).toMap();
    relationships.insert(GridDictionaryForm::relationships(*this, GridDictionaryScope::Full));
    dictionary.insert(RelationshipsKey, relationships);
    return dictionary;
}

QVariantMap Grid::defaultAppearanceDictionary() const
{
    QVariantMap appearance = DisplayItem::defaultAppearanceDictionary();
    QVariantMap relationships = appearance.value(RelationshipsKey).toMap();
    relationships.insert(GridDictionaryForm::relationships(*this, GridDictionaryScope::AppearanceOnly));
    appearance.insert(RelationshipsKey, relationships);
    return appearance;
}

void Grid::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    // Both scopes last until the method returns. Changes made by the read register no undo of the
    // grid's own, and reactToChange() stops at its flag test instead of rebuilding the week-day
    // catalogue for each changed set.
    const GridRuntimeFlags::Scope reading = m_runtimeFlags.raised(GridRuntimeFlags::ReadingDictionary);
    const NestingCounter::Scope noDrawing = redraw().suppressingDrawing();
    // Has to come before the read: the working state belongs to the values about to be replaced,
    // and with the flag up reactToChange() does not drop the catalogues for the new ones.
    cleanUpGridInstanceVars();
    DisplayItem::setFromDictionaryRepresentation(dictionary);
}

void Grid::setRelationshipsFromDictionaryRep(const QVariantMap &relationships)
{
    DisplayItem::setRelationshipsFromDictionaryRep(relationships);
    GridDictionaryForm::readRelationships(*this, relationships);
}

// Changes ----------------------------------------------------------------------------------------

bool Grid::registersOwnUndo() const
{
    return DisplayItem::registersOwnUndo() && !m_runtimeFlags.any();
}

void Grid::didChangeValueForKey(const QString &key)
{
    DisplayItem::didChangeValueForKey(key);
    reactToChange(key);
}

void Grid::didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects)
{
    DisplayItem::didChangeValueForKey(key, kind, objects);
    reactToChange(key);
}

void Grid::reactToChange(const QString &key)
{
    // The steps down to the flag test run even during bulk work, since the start day, the cells of
    // the shown month and the size-record lookup would otherwise go on describing old values. The
    // catalogues and the overlay below it wait until no flag is set.
    if (key == keys().startDateString.name())
        m_shownMonth.startDay().stringChanged();
    // Also when undo moves the month.
    if (isStartKey(key))
        invalidateDayShapes();
    // Records added or taken away by undo, not by the lookup itself.
    if (key == IntervalDimensionsKey && !m_dimensions.isChanging())
        m_dimensions.clear();
    if (m_runtimeFlags.any())
        return;
    const bool layoutSet = GridDayLayoutSets::kindOfLayoutsKey(key).has_value();
    if (layoutSet)
        m_dayLayouts.clearCatalogues();
    if (layoutSet || key == DaysKey) {
        invalidateDayShapes();
        catalogGridWeekDays();
    } else if (key.endsWith(QLatin1StringView("Spacing")) || key.startsWith(QLatin1StringView("show"))) {
        // Reached by horizSpacing and vertSpacing through their ending and by keys such as
        // showTitle and showEvents through their beginning; a new key named either way lands here
        // too. The cells may move, so an outline round selected ones has to be drawn again.
        if (!m_selection.selectedDisplayStyles().isEmpty())
            redraw().needsOverlaySelectionUpdate();
        invalidateDayShapes();
    }
}

void Grid::needsDisplay()
{
    // The ripple draws the grid once, when it is done.
    if (m_dayStyles.isRippling())
        return;
    DisplayItem::needsDisplay();
    // Callers such as calendarEventsChanged() rely on this to get new cells along with the redraw.
    // During a ripple the early return above skips this as well.
    invalidateDayShapes();
}

void Grid::setWidth(float width)
{
    // Dropped before the size is stored, so that code reacting to the new width does not find the
    // cells of the old one.
    invalidateDayShapes();
    DisplayItem::setWidth(width);
}

void Grid::setHeight(float height)
{
    invalidateDayShapes();
    DisplayItem::setHeight(height);
}

// Days, events and the mouse inside the grid ------------------------------------------------------

void Grid::postdraw(QPainter &painter, ElementSelection selection)
{
    DisplayItem::postdraw(painter, selection);
    m_eventSelection.dropUndrawnEvents();
}

void Grid::offset(const QPointF &delta)
{
    DisplayItem::offset(delta);
    const bool daysSelected = !m_selection.selectedDayLayouts().isEmpty();
    m_displayRecord.offset(delta.x(), delta.y(),
                           daysSelected ? GridDisplayRecord::CellRects::Move : GridDisplayRecord::CellRects::Keep);
    if (daysSelected)
        redraw().needsOverlaySelectionUpdate();
}

std::optional<QFont> Grid::font() const
{
    return GridStyleCommands::font(*this);
}

QColor Grid::color() const
{
    return GridStyleCommands::color(*this);
}

void Grid::changeColor(const QColor &color)
{
    DisplayItem::changeColor(color);
    styleCommands().changeColor(color);
}

void Grid::setTextAlignment(TextAlignment alignment)
{
    // The element takes the alignment only when the style commands answer false, whereas
    // changeColor() always changes both.
    if (!styleCommands().setTextAlignment(alignment))
        DisplayItem::setTextAlignment(alignment);
}

// What the layout and the calendar tell it ----------------------------------------------------------

void Grid::calendarLayoutDateChanged()
{
    DisplayItem::calendarLayoutDateChanged();
    needsDisplay();
}

void Grid::calendarLayoutCurrentPageStartDateChanged()
{
    DisplayItem::calendarLayoutCurrentPageStartDateChanged();
    clearAllSelections();
    // Has to follow the clearing, which drops what the inspector edits for the page; in the other
    // order the styles set up for the new page would go with it.
    setupCurrentIntervalInspectionDisplayStyles();
    redraw().needsUIUpdate();
}

void Grid::calendarEventsChanged()
{
    DisplayItem::calendarEventsChanged();
    needsDisplay();
}

// What the grid's styles ask ------------------------------------------------------------------------

bool Grid::isTitleOrDayNameStyle(const DisplayStyle *style) const
{
    if (style == masterTitleDisplayStyle() || style == masterDayNameDisplayStyle())
        return true;
    // Apart from the two masters, which are matched by identity, a style counts through the day
    // layout it belongs to: a day's own copy of the title master is recognised because its layout
    // is in the title set.
    const auto *layout = dynamic_cast<const DayLayout *>(style ? style->dayLayout() : nullptr);
    return m_dayLayouts.contains(GridCellKind::Title, layout) || m_dayLayouts.contains(GridCellKind::DayName, layout);
}

bool Grid::displayStyleCanEditDayNumber(DisplayStyle *style)
{
    return !isTitleOrDayNameStyle(style);
}

bool Grid::displayStyleFrameCanBeNonRectangular(DisplayStyle *style)
{
    return !isTitleOrDayNameStyle(style);
}

template<class T>
std::optional<T> Grid::titleAttributeAtStart(const QString &name) const
{
    const AttributedString title = titleAttributedString();
    // An empty title has no first character to ask, so it gives an invalid QVariant, whose type
    // matches no T. The type must match exactly; a value that could only be converted to T is
    // refused. A title in several colours answers with that of its first character.
    const QVariant value = title.isEmpty() ? QVariant() : title.attributeAt(name, 0);
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

void Grid::setTitleAttribute(const QVariant &value, const QString &name)
{
    AttributedString title = titleAttributedString();
    if (title.isEmpty())
        return;
    // A consequence of the style's change, which names the step.
    const auto styleNamesTheStep = suppressingCustomUndoActionNames();
    title.setAttribute(value, name);
    // title is a local value, so the change reaches the grid only through this call. The guard
    // above lives to the end of the method and so covers it.
    setTitleAttributedString(title);
}

std::optional<QColor> Grid::tileDisplayStyleNeedsTitleColor(const DisplayStyle *) const
{
    return titleAttributeAtStart<QColor>(ForegroundColorAttributeName);
}

std::optional<QFont> Grid::tileDisplayStyleNeedsTitleFont(const DisplayStyle *) const
{
    return titleAttributeAtStart<QFont>(FontAttributeName);
}

void Grid::tileDisplayStyleTextColorChanged(const QColor &color)
{
    setTitleAttribute(color, ForegroundColorAttributeName);
}

void Grid::tileDisplayStyleFontChanged(const QFont &font)
{
    setTitleAttribute(font, FontAttributeName);
}

void Grid::dayNameDisplayStyleFontChanged(const QFont &)
{
    // needsDisplay() returns early during a ripple without dropping the cells, so they are dropped
    // here separately.
    invalidateDayShapes();
    needsDisplay();
}
