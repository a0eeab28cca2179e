/*
 * Paints a day-cell grid layer by layer from a single reading of its cells and geometry. The entry
 * point clears what the previous drawing recorded, fetches the cells and passes them to one method
 * per layer. The methods that paint cells and bands look up a style, paint with it inside a saved
 * painter state and record the result. They share two pieces of state held by the grid: the
 * display record, and the drawn edges, which have to be set before a cell is painted because the
 * cell joins them.
 */
#include "grids/CellGridDrawing.h"

#include "elements/items/ElementLayoutServices.h"
#include "elements/items/LayoutDrawingState.h"
#include "graphics/ScopedPainterState.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/DisplayStyleDrawing.h"
#include "grids/CellGrid.h"
#include "grids/CellGridEventFrames.h"
#include "grids/CellGridEventLayout.h"
#include "grids/CellGridEventShadows.h"
#include "grids/CellGridGeometry.h"
#include "grids/GridWeekDay.h"
#include "grids/HeaderDayName.h"
#include "grids/text/CalendarElementTitleDisplay.h"

#include <algorithm>
#include <cmath>

namespace {

// How far below the top of its cell a band's text starts.
constexpr qreal TitleTextDrop = 4;
constexpr qreal DayNameTextDrop = 2;
// Event frames reach past their cells by half their line at most.
constexpr qreal ShadowAreaMargin = 4;

// The painter drawing from `origin` at `scale` of the size: a band's text
// drawn smaller to leave the cells their room.
void scaledFrom(QPainter &painter, const QPointF &origin, qreal scale)
{
    // The move comes first, so it is in unscaled units and the local point (0, 0) lands on
    // `origin`. Both changes stay on the painter, so callers save its state beforehand.
    painter.translate(origin);
    painter.scale(scale, scale);
}

} // namespace

void CellGridDrawing::draw(QPainter &painter)
{
    GridDisplayRecord &drawn = m_grid.displayRecord();
    // The displayed events are not reset with the rest: drawEvents() clears them when the grid
    // hides its events, and a template drawing leaves them as they were.
    drawn.resetDrawingOverflowedDates();
    drawn.resetDisplayedRectsForDayLayouts();
    drawn.resetDisplayedDates();
    drawn.clearDisplayedStyles();
    // Asked before dayShapes(), which makes missing cells. Asked afterwards, the cache would look
    // filled and drawEvents() would lay the events out a second time.
    const bool cellsMadeNow = m_grid.dayShapeCache().isEmpty();
    const GridDayShapes &days = m_grid.dayShapes();
    // A copy taken now, whatever drops the cells meanwhile.
    const std::optional<CellGridPlacedEvents> placedWithCells =
        cellsMadeNow ? std::optional(m_grid.placedEvents()) : std::nullopt;
    // A copy: a read while drawing (a week day's first name) may drop the
    // grid's layout, which the next read makes again.
    const CellGridGeometry geometry = m_grid.geometry();
    const CalendarDate start = m_grid.gridDrawingStartDate();
    // The column count is also the divisor that drawCells() finds its rows with, so zero must not
    // get past here.
    if (start.isNull() || days.isEmpty() || geometry.columnCount() == 0)
        return;
    drawCells(painter, geometry, days);
    // Over the cells, under the numbers they flow around.
    drawEvents(painter, placedWithCells);
    drawDayNumbers(painter, days);
    if (m_grid.showTitle())
        drawTitle(painter, geometry, start);
    if (m_grid.showDayNames())
        drawDayNames(painter, geometry, start);
}

CellGridDrawing::CellLook CellGridDrawing::lookOf(GridCellKind kind, const CalendarDate &date) const
{
    // Drawing only looks for a layout and accepts that there is none. The style is asked for
    // separately, so a cell without a layout can still be painted.
    DayLayout *layout = date.isNull() ? nullptr
                                      : m_grid.dayLayouts().layoutForDate(kind, date, WhenMissing::AnswerNothing,
                                                                          WhenStyleless::LeaveStyleless);
    return {layout, m_grid.cellDisplayStyle(kind, date)};
}

void CellGridDrawing::record(GridCellKind kind, const CellLook &look, const QRectF &rect)
{
    GridDisplayRecord &drawn = m_grid.displayRecord();
    drawn.addDisplayedStyle(kind, look.style);
    // Callers record only cells they had a style for, but the layout may still be null; such a
    // cell leaves its style in the record and no rectangle.
    if (look.layout)
        drawn.setDisplayRect(look.layout, rect);
}

void CellGridDrawing::drawCells(QPainter &painter, const CellGridGeometry &geometry, const GridDayShapes &days)
{
    GridDrawnEdges &edges = m_grid.drawnEdges();
    const QList<GridDayShape> &cells = days.days();
    const int columns = geometry.columnCount();
    float rowBottom = 0;
    for (qsizetype index = 0; index < cells.size(); ++index) {
        const GridDayShape &day = cells.at(index);
        // The top row has no row above it to join, so the edge starts at the first cell's own top,
        // rounded down: a top of 20.6 gives 20.
        if (index == 0)
            edges.lastDayBottomEdgeDrawn = std::floor(float(day.rect.y()));
        // With 7 columns, indexes 0, 7 and 14 start a row. The right edge goes back to the cell's
        // left side; otherwise the cell would try to join the last one of the row above.
        if (index % columns == 0) {
            edges.lastDayRightEdgeDrawn = std::floor(float(day.rect.x()));
            rowBottom = 0;
        }
        const GridCellKind kind = m_grid.dayCellKind(day.date);
        const CellLook look = lookOf(kind, day.date);
        if (look.style) {
            const ScopedPainterState state(painter);
            const QRectF shape = DisplayStyleDrawing(*look.style).drawInRect(painter, day.rect, day.flags, day.date);
            // Taken from the shape the style really drew, which the next cell has to meet, and not
            // from the cell's rectangle.
            edges.lastDayRightEdgeDrawn = float(shape.right());
            rowBottom = std::max(rowBottom, float(shape.bottom()));
            record(kind, look, day.rect);
        }
        // A date counts as displayed even when its cell has no style and nothing was painted for
        // it.
        m_grid.displayRecord().addDisplayedDate(day.date);
        // The bottom edge moves only after the last column, to the lowest shape of the row. Moved
        // earlier, it would give the remaining cells of the same row a wrong edge above them.
        if (index % columns == columns - 1)
            edges.lastDayBottomEdgeDrawn = rowBottom;
    }
}

void CellGridDrawing::drawEvents(QPainter &painter, const std::optional<CellGridPlacedEvents> &placedWithCells)
{
    // May be null; the grid is then drawn as no template and with its shadows.
    const ElementLayoutServices *layout = m_grid.calendarLayout();
    // A template shows the grid's look, not an interval's events; what the cells
    // hold stays as the last layout left it.
    if (layout && layout->drawingState().drawingToTemplate())
        return;
    if (!m_grid.showEvents()) {
        m_grid.displayRecord().resetDisplayedEvents();
        return;
    }
    CellGridEventFrames frames(m_grid);
    CellGridEventLayout events(m_grid, m_grid.dayShapeCache(), frames);
    const CellGridPlacedEvents placed = placedWithCells ? *placedWithCells : events.layOutDays();
    if (!layout || layout->drawingState().drawShadows()) {
        // Cast under all the events before any is drawn.
        CellGridEventShadows shadows(painter,
                                     m_grid.gridRect().adjusted(-ShadowAreaMargin, -ShadowAreaMargin,
                                                                ShadowAreaMargin, ShadowAreaMargin),
                                     m_grid.keptEventShadows());
        // This pass has shadows and a null painter, so it only casts; the pass after it has a
        // painter and no shadows, so it only draws. Both replay the same placement, which keeps
        // each shadow under its event.
        CellGridEventFrames casting(m_grid, &shadows);
        CellGridEventLayout(m_grid, m_grid.dayShapeCache(), casting).showPlacedEvents(placed, nullptr);
    }
    events.showPlacedEvents(placed, &painter);
}

void CellGridDrawing::drawDayNumbers(QPainter &painter, const GridDayShapes &days)
{
    // The number goes into the room it was fitted to when the cells were made, with the same
    // flags. Any other rectangle would move it off the obstacle that the events' text was laid out
    // around.
    for (const GridDayShape &day : days.days())
        if (const DisplayStyle *style = m_grid.cellDisplayStyle(m_grid.dayCellKind(day.date), day.date))
            DisplayStyleDayNumber(*style).drawDayNumberInRect(painter, day.numberRect(), day.flags, day.date);
}

void CellGridDrawing::drawTitle(QPainter &painter, const CellGridGeometry &geometry, const CalendarDate &start)
{
    const QRectF band = geometry.titleRect();
    GridDrawnEdges &edges = m_grid.drawnEdges();
    // The edges still hold the last day cell's values, so they are set to the band's own corner
    // before its style draws.
    edges.lastDayBottomEdgeDrawn = std::floor(float(band.y()));
    edges.lastDayRightEdgeDrawn = std::floor(float(band.x()));
    const CellLook look = lookOf(GridCellKind::Title, start);
    if (look.style) {
        const ScopedPainterState state(painter);
        DisplayStyleDrawing(*look.style).drawInRect(painter, band);
        record(GridCellKind::Title, look, band);
    }
    // The editor shows the text while it is edited in place.
    if (m_grid.titleEditing().targetTitleEditableObject() != &m_grid) {
        const float scale = geometry.inputs().titleScale;
        const ScopedPainterState state(painter);
        // The band's size is divided by the scale because the painter multiplies it again: at 0.5,
        // a band of 200 by 15 is laid out as 400 by 30, and the text's drop of 4 shows as 2.
        scaledFrom(painter, band.topLeft(), scale);
        CalendarElementTitleDisplay::sharedCalendarElementTitleDisplay().drawAttributedString(
            painter, m_grid.titleForDisplay(), QRectF(QPointF(0, TitleTextDrop), band.size() / scale));
    }
}

void CellGridDrawing::drawDayNames(QPainter &painter, const CellGridGeometry &geometry, const CalendarDate &start)
{
    GridDrawnEdges &edges = m_grid.drawnEdges();
    const QList<QRectF> &cells = geometry.dayNameRects();
    const float scale = geometry.inputs().dayNameScale;
    // Names are gathered for all the columns before any is drawn, since headerDayNames() chooses
    // them together. Both lists get one entry per column, even for a column without a style, so
    // that their indexes match.
    QList<HeaderDayName> header;
    QList<QRectF> rooms;
    for (int column = 0; column < cells.size(); ++column) {
        const QRectF &cell = cells.at(column);
        if (column == 0) {
            edges.lastDayRightEdgeDrawn = float(cell.x());
            edges.lastDayBottomEdgeDrawn = float(cell.y());
        }
        const CellLook look = lookOf(GridCellKind::DayName, m_grid.dateOfColumn(column, start));
        if (look.style) {
            const ScopedPainterState state(painter);
            DisplayStyleDrawing(*look.style).drawInRect(painter, cell);
            record(GridCellKind::DayName, look, cell);
        }
        // Widened outward to whole points: a cell from 10.3 to 60.8 gives a room from 10 to 61.
        rooms.append(QRectF(cell.translated(0, DayNameTextDrop).toAlignedRect()));
        const GridWeekDay *day = m_grid.weekDayOfColumn(column);
        // A column without a week day is passed as -1. The width is the one before scaling, so a
        // room of 60 at a scale of 0.5 offers the name 120.
        header.append({m_grid.attributedDayNameForGridDay(column, look.style), day ? day->dayOfWeek() : -1,
                       rooms.last().width() / scale});
        edges.lastDayRightEdgeDrawn = float(cell.right());
    }
    // Laid out by the text system, which shortens a name too long for its
    // column as its paragraph style asks, where even the locale's shortest
    // names for the days do not fit.
    const QList<AttributedString> names = headerDayNames(header);
    // Rooms are looked up by the name's position, so the names must come back in column order and
    // be no more than the columns.
    for (qsizetype column = 0; column < names.size(); ++column) {
        const ScopedPainterState state(painter);
        scaledFrom(painter, rooms.at(column).topLeft(), scale);
        CalendarElementTitleDisplay::sharedCalendarElementTitleDisplay().drawAttributedString(
            painter, names.at(column), QRectF(QPointF(0, 0), rooms.at(column).size() / scale), 0);
    }
}
