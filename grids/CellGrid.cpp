#include "grids/CellGrid.h"

#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenString.h"
#include "grids/CellGridDayShapeBuilder.h"
#include "grids/CellGridDrawing.h"
#include "grids/CellGridEventFrames.h"
#include "grids/CellGridEventLayout.h"
#include "grids/CellGridOverlay.h"
#include "grids/GridDimensions.h"
#include "grids/GridPoint.h"
#include "grids/MonthGridFactoryLooks.h"
#include "grids/mouse/CellGridClicks.h"
#include "model/DisplayStyle.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"
#include "platform/text/UserFont.h"

#include <cmath>

namespace {

constexpr qreal DefaultTitleSize = 24;
// The most of the grid's height its title band and its day-name band take:
// the rest is the cells'.
constexpr qreal TitleShare = 0.2;
constexpr qreal DayNameShare = 0.12;

// The record's edge fractions when it holds custom ones, each that is no
// number spaced evenly; all even without a custom record.
CellGridGeometry::Fractions customFractions(const GridDimensions *record, float (GridDimensions::*edge)(int) const)
{
    CellGridGeometry::Fractions fractions = CellGridGeometry::evenFractions();
    if (!record || !record->custom())
        return fractions;
    for (size_t i = 0; i < fractions.size(); ++i)
        if (const float fraction = (record->*edge)(int(i)); std::isfinite(fraction))
            fractions[i] = fraction;
    return fractions;
}

} // namespace

// Layout -----------------------------------------------------------------------------------

const CellGridGeometry &CellGrid::geometry() const
{
    if (!m_geometry)
        m_geometry.emplace(geometryInputs());
    return *m_geometry;
}

CellGridGeometry::Inputs CellGrid::geometryInputs() const
{
    const ElementRects area = rects();
    CellGridGeometry::Inputs inputs;
    inputs.bandArea = area.basePointsDisplayRectInsetForCornerCurveAndMargins();
    inputs.gridArea = area.rectifiedBasePointsDisplayRectInsetForCornerCurveAndMargins();
    const qreal height = inputs.gridArea.height();
    if (showTitle()) {
        inputs.titleHeight = titleEditorHeight();
        if (!inputs.titleHeight) {
            const CellGridBandHeights::Band title =
                m_bandHeights.titleBand(titleForDisplay(), inputs.bandArea.width(), height * TitleShare);
            inputs.titleHeight = title.height;
            inputs.titleScale = title.scale;
        }
    }
    if (showDayNames()) {
        const CellGridBandHeights::Band names = m_bandHeights.dayNameBand(dayNameFonts(), height * DayNameShare);
        inputs.dayNameHeight = names.height;
        inputs.dayNameScale = names.scale;
    }
    inputs.horizSpacing = horizSpacing();
    inputs.vertSpacing = vertSpacing();
    inputs.columnCount = columnCount();
    inputs.rowCount = cellRowCount();
    inputs.columnFractions = customFractions(calendarDimensions(), &GridDimensions::column);
    // An interval without its own record has even rows; the record is made
    // when a row is first dragged, not by looking at the interval.
    inputs.rowFractions = customFractions(existingIntervalDimensionsForDate(gridDate()), &GridDimensions::row);
    return inputs;
}

QList<QFont> CellGrid::dayNameFonts() const
{
    QList<QFont> fonts;
    const CalendarDate start = gridDrawingStartDate();
    for (int column = 0; column < columnCount(); ++column)
        if (const DisplayStyle *style = cellDisplayStyle(GridCellKind::DayName, dateOfColumn(column, start)))
            fonts.append(style->textFont());
    return fonts;
}

std::optional<float> CellGrid::titleEditorHeight() const
{
    if (titleEditing().targetTitleEditableObject() != this)
        return std::nullopt;
    const std::optional<qreal> height = titleEditing().editorPageHeight();
    return height ? std::optional<float>(float(*height)) : std::nullopt;
}

QRectF CellGrid::titleEditorRect() const
{
    const QRectF band = monthGridTitleRect();
    return QRectF(convertPointToLayout(GridPoint(band.topLeft())).toPointF(), band.size());
}

QRectF CellGrid::titleRect() const
{
    return titleEditing().targetTitleEditableObject() == this ? geometry().titleRect() : QRectF();
}

void CellGrid::buildDayShapes()
{
    Grid::buildDayShapes();
    // A copy, as the drawing takes one.
    const CellGridGeometry layout = geometry();
    const auto building = dayShapeCache().building();
    CellGridDayShapeBuilder(*this).build(layout, dayShapeCache());
    // Hit tests find the events where the drawing will put them.
    if (showEvents()) {
        CellGridEventFrames frames(*this);
        m_placedEvents = CellGridEventLayout(*this, dayShapeCache(), frames).layOutDays();
    }
}

void CellGrid::invalidateDayShapes()
{
    // Kept, like the cells, while the cells are made from it.
    if (!dayShapeCache().isBuilding()) {
        m_geometry.reset();
        m_placedEvents.clear();
    }
    Grid::invalidateDayShapes();
}

// Drawing ---------------------------------------------------------------------------------

void CellGrid::drawContent(QPainter &painter, ElementSelection)
{
    CellGridDrawing(*this).draw(painter);
}

void CellGrid::noncachedFinalDraw(QPainter &painter)
{
    CellGridOverlay(*this).draw(painter);
}

// Clicks the mouse makes --------------------------------------------------------------------

bool CellGrid::willHandleEvent(const GridMouseEvent &event)
{
    return CellGridClicks(*this).willHandleEvent(event);
}

bool CellGrid::didClickGridElementWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    return CellGridClicks(*this).didClickBandWithEvent(event, view) || Grid::didClickGridElementWithEvent(event, view);
}

bool CellGrid::didClickCalendarEventWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    return CellGridClicks(*this).didClickCalendarEventWithEvent(event, view);
}

// Lifecycle ------------------------------------------------------------------------------

void CellGrid::setupAfterInsert()
{
    Grid::setupAfterInsert();
    setAutoresizeFlags(WidthFlexible | HeightFlexible);
}

void CellGrid::willTurnIntoFault()
{
    m_geometry.reset();
    m_placedEvents.clear();
    m_bandHeights = {};
    m_eventDrag = {};
    m_keptEventShadows = {};
    Grid::willTurnIntoFault();
}

void CellGrid::didChangeValueForKey(const QString &key)
{
    invalidateDayShapes();
    Grid::didChangeValueForKey(key);
}

void CellGrid::didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects)
{
    invalidateDayShapes();
    Grid::didChangeValueForKey(key, kind, objects);
}

AttributedString CellGrid::defaultAttributedTitle() const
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

void CellGrid::setFactoryAppearance()
{
    Grid::setFactoryAppearance();
    MonthGridFactoryLooks::applyMonthGridLook(*this);
}
