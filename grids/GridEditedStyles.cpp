#include "grids/GridEditedStyles.h"

#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridPageCells.h"
#include "grids/GridsLogging.h"
#include "grids/EditedGridPart.h"
#include "model/AttributeRow.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "platform/store/ManagedObjectContext.h"

namespace {

using Standing = GridTemporaryStyles::Standing;

DisplayStyle *liveStyle(const std::weak_ptr<ManagedObject> &entry)
{
    const auto live = entry.lock();
    return live && !live->isDeleted() ? static_cast<DisplayStyle *>(live.get()) : nullptr;
}

// What the temporary style's change means for a cell's own style: the one
// value, through the attribute's setter as a dictionary would set it (a new
// shape brings its parameters); the picture only, and only into a style that
// has one; or, for no key, the related objects of the whole look.
void takeChange(DisplayStyle &own, const DisplayStyle &temporary, const QString &key)
{
    if (key == CalendarImageKey) {
        CalendarImage *picture = own.calendarImage();
        if (CalendarImage *source = temporary.calendarImage(); picture && source)
            picture->setFromDictionaryRepresentation(source->dictionaryRepresentation());
    } else if (key.isEmpty()) {
        QVariantMap relationships = temporary.dictionaryRepresentation();
        relationships.remove(InternalKey);
        own.setFromDictionaryRepresentation(relationships);
    } else if (const AttributeRow *row = DisplayStyle::keys().row(key)) {
        row->applyCopiedValue(own, temporary.primitiveValueForKey(row->storedKey()));
    }
}

} // namespace

// The page's styles ------------------------------------------------------------------

std::optional<GridEditedStyles::StylesByDate> GridEditedStyles::stylesByDate(GridCellKind kind,
                                                                                      WhenMissing missing)
{
    std::optional<Entries> &entries = m_pageStyles[size_t(kind)];
    if (entries && !isCurrent(kind, *entries))
        entries.reset();
    if (!entries && missing == WhenMissing::Create) {
        entries = build(kind);
        if (entries)
            m_grid.redraw().needsUIUpdate();
    }
    return currentStylesByDate(kind);
}

std::optional<GridEditedStyles::StylesByDate> GridEditedStyles::currentStylesByDate(GridCellKind kind) const
{
    const std::optional<Entries> &entries = m_pageStyles[size_t(kind)];
    if (!entries || !isCurrent(kind, *entries))
        return std::nullopt;
    StylesByDate styles;
    for (auto entry = entries->cbegin(); entry != entries->cend(); ++entry)
        styles.insert(entry.key(), liveStyle(entry.value()));
    return styles;
}

DisplayStyle *GridEditedStyles::pageStyle(GridCellKind kind, const CalendarDate &date) const
{
    const std::optional<Entries> &entries = m_pageStyles[size_t(kind)];
    return entries ? liveStyle(entries->value(date.beginningOfDay())) : nullptr;
}

bool GridEditedStyles::isCurrent(GridCellKind kind, const Entries &entries) const
{
    const DisplayStyle *temporary = m_temporary.style(kind);
    const int pageType = GridTemporaryStyles::typeCode({kind, Standing::PageCells});
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        const DisplayStyle *style = liveStyle(entry.value());
        if (!style)
            return false;
        if (style != temporary)
            continue;
        if (style->tempInspectionGrid() != &m_grid || style->tempInspectionType() != pageType)
            return false;
        // A cell that has since been given a style of its own (a dropped
        // picture, a pasted look) is edited there, not through the stand-in.
        const DayLayout *layout =
            m_grid.dayLayouts().layoutForDate(kind, entry.key(), WhenMissing::AnswerNothing, WhenStyleless::LeaveStyleless);
        if (layout && layout->displayStyle())
            return false;
    }
    return true;
}

std::optional<GridEditedStyles::Entries> GridEditedStyles::build(GridCellKind kind)
{
    DisplayStyle *temporary = m_temporary.refreshed(kind);
    if (!temporary)
        return std::nullopt;
    Entries entries;
    bool standsForCells = false;
    GridPageCells::forEach(m_grid, [&](GridCellKind cellKind, const CalendarDate &date) {
        if (cellKind != kind)
            return;
        const DayLayout *layout =
            m_grid.dayLayouts().layoutForDate(kind, date, WhenMissing::Create, WhenStyleless::LeaveStyleless);
        if (!layout)
            return;
        DisplayStyle *own = layout->displayStyle();
        if (own && own->locked()) {
            if (kind == GridCellKind::InInterval)
                qCWarning(gridsLog,
                          "Grid::currentIntervalInspection_inIntervalDisplayStylesByDate: not handling the locked style "
                          "for date=%s",
                          qPrintable(layout->dateString()));
            return;
        }
        entries.insert(layout->date(), (own ? own : temporary)->weak_from_this());
        standsForCells |= !own;
    });
    if (standsForCells)
        temporary->setTempInspectionGrid(&m_grid, GridTemporaryStyles::typeCode({kind, Standing::PageCells}));
    return entries;
}

void GridEditedStyles::setUp(int part)
{
    if (!EditedGridPart::isPage(part))
        return;
    for (GridCellKind kind : EditedGridPart::kinds(part))
        stylesByDate(kind, WhenMissing::Create);
}

void GridEditedStyles::clear()
{
    for (std::optional<Entries> &entries : m_pageStyles)
        entries.reset();
}

void GridEditedStyles::inspectedElementsChanged()
{
    clearTemporaryTargets();
    clear();
}

// The selected days' styles -------------------------------------------------------------

bool GridEditedStyles::isOfKind(const DayLayout &layout, GridCellKind kind)
{
    return layout.owningGrid(kind) == &m_grid
        || m_grid.dayLayouts().layoutsByDate(kind).contains(layout.date().beginningOfDay());
}

std::optional<GridCellKind> GridEditedStyles::kindOfSelected(DayLayout &layout)
{
    static constexpr std::array order{GridCellKind::InInterval, GridCellKind::OutOfInterval, GridCellKind::DayName,
                                      GridCellKind::Title};
    for (GridCellKind kind : order)
        if (layout.owningGrid(kind) == &m_grid)
            return kind;
    for (GridCellKind kind : order) {
        if (m_grid.dayLayouts().layoutsByDate(kind).contains(layout.date().beginningOfDay())) {
            m_grid.dayLayouts().add(kind, &layout);
            return kind;
        }
    }
    return std::nullopt;
}

QSet<DisplayStyle *> GridEditedStyles::stylesForSelection(const QSet<DayLayout *> &layouts)
{
    QSet<DisplayStyle *> styles;
    std::array<bool, AllGridCellKinds.size()> styleless{};
    for (DayLayout *layout : layouts) {
        if (DisplayStyle *own = layout->displayStyle())
            styles.insert(own);
        else if (const std::optional<GridCellKind> kind = kindOfSelected(*layout))
            styleless[size_t(*kind)] = true;
    }
    for (GridCellKind kind : AllGridCellKinds) {
        if (!styleless[size_t(kind)])
            m_temporary.unbind(kind);
        else if (DisplayStyle *temporary = m_temporary.bound(kind, Standing::SelectedCells))
            styles.insert(temporary);
    }
    return styles;
}

// A temporary style's change -------------------------------------------------------------

void GridEditedStyles::temporaryStyleChanged(DisplayStyle &temporary, const QString &key, int type)
{
    const std::optional<GridTemporaryStyles::Role> role = GridTemporaryStyles::roleOfType(type);
    ManagedObjectContext *context = m_grid.managedObjectContext();
    UndoManager *undo = context ? context->undoManager() : nullptr;
    {
        const NestingCounter::Scope noRequests = m_grid.redraw().suppressingNeedsDisplay();
        const NestingCounter::Scope noDrawing = m_grid.redraw().suppressingDrawing();
        const UndoManager::Grouping step(undo);
        if (role && role->standing == Standing::PageCells)
            writeIntoPageCells(role->kind, temporary, key);
        else if (role)
            writeIntoSelectedCells(role->kind, temporary);
        if (role)
            passTitleAndDayNameLooks(role->kind, temporary, key);
        temporary.setTempInspectionGrid(nullptr, 0);
        m_grid.dayStyles().announceStylesChanged();
        if (context)
            context->processPendingChanges();
        if (const QString name = temporary.undoStringForKey(key); undo && !name.isNull())
            undo->setActionName(name);
    }
    m_grid.needsDisplay();
}

DisplayStyle *GridEditedStyles::copyInto(DayLayout &layout, const DisplayStyle &temporary)
{
    DisplayStyle *copy = GridTemporaryStyles::clone(temporary, m_grid.managedObjectContext());
    if (copy)
        layout.setDisplayStyle(copy);
    return copy;
}

void GridEditedStyles::writeIntoPageCells(GridCellKind kind, DisplayStyle &temporary, const QString &key)
{
    std::optional<Entries> &entries = m_pageStyles[size_t(kind)];
    if (!entries)
        return;
    Entries written;
    for (const CalendarDate &date : entries->keys()) {
        DayLayout *layout =
            m_grid.dayLayouts().layoutForDate(kind, date, WhenMissing::Create, WhenStyleless::LeaveStyleless);
        if (!layout)
            continue;
        DisplayStyle *own = layout->displayStyle();
        if (own && !own->locked())
            takeChange(*own, temporary, key);
        DisplayStyle *style = own ? own : copyInto(*layout, temporary);
        if (style)
            written.insert(date, style->weak_from_this());
    }
    entries = written;
}

void GridEditedStyles::writeIntoSelectedCells(GridCellKind kind, DisplayStyle &temporary)
{
    QSet<DisplayStyle *> taken;
    for (DayLayout *layout : m_grid.selection().selectedDayLayouts()) {
        if (!isOfKind(*layout, kind))
            continue;
        if (!m_grid.dayLayouts().contains(kind, layout))
            m_grid.dayLayouts().add(kind, layout);
        DisplayStyle *style = layout->displayStyle();
        if (!style)
            style = copyInto(*layout, temporary);
        if (style)
            taken.insert(style);
    }
    QSet<DisplayStyle *> styles = m_grid.selection().selectedDisplayStyles();
    styles.remove(&temporary);
    m_grid.selection().setSelectedDisplayStyles(styles.unite(taken));
}

void GridEditedStyles::passTitleAndDayNameLooks(GridCellKind kind, const DisplayStyle &temporary,
                                                    const QString &key)
{
    // The style's own values: a title style would answer the title's.
    const DisplayStyle::Attributes &attributes = DisplayStyle::keys();
    const bool font = key.startsWith(attributes.textFont.name());
    if (kind == GridCellKind::Title && key.startsWith(attributes.textColor.name()))
        m_grid.tileDisplayStyleTextColorChanged(temporary.decodedValue(attributes.textColor));
    else if (kind == GridCellKind::Title && font)
        m_grid.tileDisplayStyleFontChanged(temporary.decodedValue(attributes.textFont));
    else if (kind == GridCellKind::DayName && font)
        m_grid.dayNameDisplayStyleFontChanged(temporary.decodedValue(attributes.textFont));
}

// The font and colour commands' styles ---------------------------------------------------

QList<DisplayStyle *> GridEditedStyles::targetedStyles(int part) const
{
    if (part == EditedGridPart::SelectedDays)
        return m_grid.selection().selectedDisplayStyles().values();
    QList<DisplayStyle *> masters;
    if (!EditedGridPart::isCalendar(part))
        return masters;
    for (GridCellKind kind : EditedGridPart::kinds(part))
        if (DisplayStyle *master = m_grid.masterStyles().master(kind))
            masters.append(master);
    return masters;
}
