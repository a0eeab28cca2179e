#include "grids/MonthGrid.h"

#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenString.h"
#include "grids/GridConstants.h"
#include "grids/GridDimensions.h"
#include "grids/GridPoint.h"
#include "grids/GridWeekDay.h"
#include "grids/MonthGridDayShapeBuilder.h"
#include "grids/MonthGridDrawing.h"
#include "grids/MonthGridEventFrames.h"
#include "grids/MonthGridEventLayout.h"
#include "grids/MonthGridFactoryLooks.h"
#include "grids/MonthGridOverlay.h"
#include "grids/html/MonthGridHtml.h"
#include "grids/mouse/GridDragDriver.h"
#include "grids/mouse/GridMouseEvent.h"
#include "grids/mouse/GridPageView.h"
#include "grids/mouse/MonthGridClicks.h"
#include "grids/mouse/MonthGridSeparatorDrag.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/strings/LocalizedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"
#include "platform/text/UserFont.h"
#include "platform/undo/UndoManager.h"

#include <cmath>

namespace {

constexpr float MiniCalendarWidth = 150;
constexpr float MiniCalendarHeight = 130;
constexpr qreal MiniCalendarTitleSize = 13;
constexpr qreal DefaultTitleSize = 24;

// A mini calendar's title: the system font at its size over the whole text.
void setMiniCalendarTitleFont(MonthGrid &grid)
{
    AttributedString title = grid.titleAttributedString();
    title.removeAttribute(FontAttributeName);
    title.setAttribute(systemFontOfSize(MiniCalendarTitleSize), FontAttributeName);
    grid.setTitleAttributedString(title);
}

// The record's edge fractions when it holds custom ones, each that is no
// number spaced evenly; all even without a custom record.
MonthGridGeometry::Fractions customFractions(const GridDimensions *record, float (GridDimensions::*edge)(int) const)
{
    MonthGridGeometry::Fractions fractions = MonthGridGeometry::evenFractions();
    if (!record || !record->custom())
        return fractions;
    for (size_t i = 0; i < fractions.size(); ++i)
        if (const float fraction = (record->*edge)(int(i)); std::isfinite(fraction))
            fractions[i] = fraction;
    return fractions;
}

} // namespace

// What the kind answers ----------------------------------------------------------------

int MonthGrid::weekCount() const
{
    const CalendarDate month = gridDate();
    return month.isNull() ? 0 : CalendarDate::weeksInMonthOfDate(month, weekStartDay());
}

QString MonthGrid::intervalName() const
{
    return localizedString(QStringLiteral("MonthIntervalNameUppercase"), OVStringsTable);
}

// Layout -----------------------------------------------------------------------------------

const MonthGridGeometry &MonthGrid::geometry() const
{
    // Laying out reads through lookups that fill the grid's catalogues, and
    // keeps what it measured; nothing stored changes.
    auto &self = const_cast<MonthGrid &>(*this);
    const MonthGridGeometry::Inputs inputs = self.geometryInputs();
    if (!m_geometry || m_geometry->inputs() != inputs) {
        m_geometry.emplace(inputs);
        self.invalidateDayShapes();
    }
    return *m_geometry;
}

MonthGridGeometry::Inputs MonthGrid::geometryInputs()
{
    const ElementRects area = rects();
    MonthGridGeometry::Inputs inputs;
    inputs.bandArea = area.basePointsDisplayRectInsetForCornerCurveAndMargins();
    inputs.gridArea = area.rectifiedBasePointsDisplayRectInsetForCornerCurveAndMargins();
    if (showTitle())
        inputs.titleHeight = titleEditorHeight().value_or(
            m_bandHeights.titleHeight(titleForDisplay(), inputs.bandArea.width()));
    if (showDayNames())
        inputs.dayNameHeight = m_bandHeights.dayNameHeight(dayNameFonts());
    inputs.horizSpacing = horizSpacing();
    inputs.vertSpacing = vertSpacing();
    inputs.columnCount = dayCount();
    inputs.rowCount = weekCount();
    inputs.columnFractions = customFractions(calendarDimensions(), &GridDimensions::column);
    // A month without its own record has even rows; the record is made when
    // a row is first dragged, not by looking at the month.
    inputs.rowFractions = customFractions(intervalDimensionsForDate(gridDate(), WhenMissing::AnswerNothing),
                                          &GridDimensions::row);
    return inputs;
}

QList<QFont> MonthGrid::dayNameFonts()
{
    QList<QFont> fonts;
    const CalendarDate start = gridDrawingStartDate();
    for (int column = 0; column < dayCount(); ++column)
        if (const DisplayStyle *style =
                cellDisplayStyle(GridCellKind::DayName, weekDayCatalogue().dateOfColumn(column, start)))
            fonts.append(style->textFont());
    return fonts;
}

std::optional<float> MonthGrid::titleEditorHeight() const
{
    if (titleEditing().targetTitleEditableObject() != this)
        return std::nullopt;
    const std::optional<qreal> height = titleEditing().editorPageHeight();
    return height ? std::optional<float>(float(*height)) : std::nullopt;
}

QRectF MonthGrid::titleEditorRect() const
{
    const QRectF band = monthGridTitleRect();
    return QRectF(convertPointToLayout(GridPoint(band.topLeft())).toPointF(), band.size());
}

QRectF MonthGrid::titleRect() const
{
    return titleEditing().targetTitleEditableObject() == this ? geometry().titleRect() : QRectF();
}

const GridDayShapes &MonthGrid::dayShapes()
{
    geometry();
    return Grid::dayShapes();
}

void MonthGrid::buildDayShapes()
{
    const MonthGridGeometry &layout = geometry();
    Grid::buildDayShapes();
    const auto building = dayShapeCache().building();
    MonthGridDayShapeBuilder(*this).build(layout, dayShapeCache());
    // Hit tests find the events where the drawing will put them.
    if (showEvents()) {
        MonthGridEventFrames frames(*this);
        MonthGridEventLayout(*this, dayShapeCache(), frames).layOutDays(nullptr);
    }
}

// Drawing ---------------------------------------------------------------------------------

void MonthGrid::drawContent(QPainter &painter, ElementSelection)
{
    MonthGridDrawing(*this).draw(painter);
}

void MonthGrid::noncachedFinalDraw(QPainter &painter)
{
    MonthGridOverlay(*this).draw(painter);
}

// Drags the mouse starts -----------------------------------------------------------------

bool MonthGrid::didDragSeparatorWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    const MonthGridSeparators separators(geometry());
    const std::optional<MonthGridSeparators::Separator> separator =
        separators.separatorAtPoint(convertPointFromLayout(event.pagePoint));
    if (!separator)
        return false;
    if (event.clickCount == 2)
        MonthGridSeparatorDrag::resetSeparators(*this, separator->axis);
    else
        view.gridDragDriver().start(std::make_unique<MonthGridSeparatorDrag>(*this, separators, *separator), event);
    return true;
}

bool MonthGrid::willHandleEvent(const GridMouseEvent &event)
{
    return MonthGridClicks(*this).willHandleEvent(event);
}

bool MonthGrid::didClickGridElementWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    return MonthGridClicks(*this).didClickBandWithEvent(event, view)
        || Grid::didClickGridElementWithEvent(event, view);
}

bool MonthGrid::didClickCalendarEventWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    return MonthGridClicks(*this).didClickCalendarEventWithEvent(event, view);
}

// Lifecycle ------------------------------------------------------------------------------

void MonthGrid::setupAfterInsert()
{
    Grid::setupAfterInsert();
    setAutoresizeFlags(WidthFlexible | HeightFlexible);
}

void MonthGrid::miniCalendarSetupAfterInsert()
{
    {
        const NestingCounter::Scope noRedraws = redraw().suppressingNeedsDisplay();
        const NestingCounter::Scope noOwnUndo = suppressingCustomUndoReg();
        Grid::setupAfterInsert();
        const UndoManager::Grouping oneStep(managedObjectContext()->undoManager());
        setGridType(MiniCalendarType);
        setHeight(MiniCalendarHeight);
        setWidth(MiniCalendarWidth);
        setMiniCalendarTitleFont(*this);
        // Now cut to their first letters.
        for (GridWeekDay *day : internal_days()) {
            const NestingCounter::Scope noDayUndo = day->suppressingCustomUndoReg();
            day->syncName(WeekDayNameSource::Calendar);
        }
    }
    needsDisplay();
}

void MonthGrid::willTurnIntoFault()
{
    m_geometry.reset();
    m_bandHeights = {};
    m_eventDrag = {};
    Grid::willTurnIntoFault();
}

// Looks and dictionary form ------------------------------------------------------------------

void MonthGrid::setFactoryAppearance()
{
    Grid::setFactoryAppearance();
    if (gridType() == MonthGridType)
        setFactoryMonthGridAppearance();
    else if (gridType() == MiniCalendarType)
        setFactoryMiniCalendarAppearance();
}

void MonthGrid::setFactoryMonthGridAppearance()
{
    MonthGridFactoryLooks::applyMonthGridLook(*this);
}

void MonthGrid::setFactoryMiniCalendarAppearance()
{
    MonthGridFactoryLooks::applyMiniCalendarLook(*this);
    // The title master's smaller font reaches the title; the look's title
    // is the larger one, applied again or not.
    setMiniCalendarTitleFont(*this);
}


AttributedString MonthGrid::defaultAttributedTitle() const
{
    AttributedString title;
    appendToken(title, OVDateToken::monthToken());
    title.appendString(QStringLiteral(" "));
    appendToken(title, OVDateToken::yearToken());
    ParagraphStyle centred = ParagraphStyle::defaultParagraphStyle();
    centred.alignment = TextAlignment::Center;
    title.addAttributes({{FontAttributeName, userFontOfSize(DefaultTitleSize)},
                         {ParagraphStyleAttributeName, QVariant::fromValue(centred)}});
    return title;
}

QVariantMap MonthGrid::dictionaryRepresentation() const
{
    QVariantMap dictionary = Grid::dictionaryRepresentation();
    dictionary.insert(EntityNameKey, MonthGridEntity);
    return dictionary;
}

QString MonthGrid::htmlRepresentation(QVariantMap &options)
{
    return MonthGridHtml::htmlRepresentation(*this, options);
}
