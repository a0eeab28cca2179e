#include "grids/MonthGridDrawing.h"

#include "elements/tokenviews/AttributedTextDrawing.h"
#include "graphics/ScopedPainterState.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/DisplayStyleDrawing.h"
#include "grids/MonthGrid.h"
#include "grids/MonthGridGeometry.h"
#include "grids/MonthGridTitleText.h"

#include <algorithm>
#include <cmath>

namespace {

// How far below the top of its cell a band's text starts.
constexpr qreal TitleTextDrop = 4;
constexpr qreal DayNameTextDrop = 2;

} // namespace

void MonthGridDrawing::draw(QPainter &painter)
{
    const GridDayShapes &days = m_grid.dayShapes();
    const MonthGridGeometry &geometry = m_grid.geometry();
    const CalendarDate start = m_grid.gridDrawingStartDate();
    if (start.isNull() || days.isEmpty() || geometry.columnCount() == 0)
        return;
    drawCells(painter, geometry, days);
    // The events go here: over the cells, under the numbers they flow around.
    drawDayNumbers(painter, days);
    if (m_grid.showTitle())
        drawTitle(painter, geometry, start);
    if (m_grid.showDayNames())
        drawDayNames(painter, geometry, start);
}

void MonthGridDrawing::drawCells(QPainter &painter, const MonthGridGeometry &geometry, const GridDayShapes &days)
{
    GridDrawnEdges &edges = m_grid.drawnEdges();
    const QList<GridDayShape> &cells = days.days();
    const int columns = geometry.columnCount();
    float rowBottom = 0;
    for (qsizetype index = 0; index < cells.size(); ++index) {
        const GridDayShape &day = cells.at(index);
        const bool rowStarts = index % columns == 0;
        if (index == 0)
            edges.lastDayBottomEdgeDrawn = std::floor(float(day.rect.y()));
        if (rowStarts) {
            edges.lastDayRightEdgeDrawn = std::floor(float(day.rect.x()));
            rowBottom = 0;
        }
        if (const DisplayStyle *style = m_grid.cellDisplayStyle(m_grid.dayCellKind(day.date), day.date)) {
            const ScopedPainterState state(painter);
            const QRectF drawn = DisplayStyleDrawing(*style).drawInRect(painter, day.rect, day.flags, day.date);
            edges.lastDayRightEdgeDrawn = float(drawn.right());
            rowBottom = std::max(rowBottom, float(drawn.bottom()));
        }
        if (index % columns == columns - 1)
            edges.lastDayBottomEdgeDrawn = rowBottom;
    }
}

void MonthGridDrawing::drawDayNumbers(QPainter &painter, const GridDayShapes &days)
{
    for (const GridDayShape &day : days.days())
        if (const DisplayStyle *style = m_grid.cellDisplayStyle(m_grid.dayCellKind(day.date), day.date))
            DisplayStyleDayNumber(*style).drawDayNumberInRect(painter, day.rect, day.flags, day.date);
}

void MonthGridDrawing::drawTitle(QPainter &painter, const MonthGridGeometry &geometry, const CalendarDate &start)
{
    const QRectF band = geometry.titleRect();
    GridDrawnEdges &edges = m_grid.drawnEdges();
    edges.lastDayBottomEdgeDrawn = std::floor(float(band.y()));
    edges.lastDayRightEdgeDrawn = std::floor(float(band.x()));
    if (const DisplayStyle *style = m_grid.cellDisplayStyle(GridCellKind::Title, start)) {
        const ScopedPainterState state(painter);
        DisplayStyleDrawing(*style).drawInRect(painter, band);
    }
    // The editor shows the text while it is edited in place.
    if (m_grid.titleEditing().targetTitleEditableObject() != &m_grid)
        MonthGridTitleText::drawInRect(painter, m_grid.titleForDisplay(), band.translated(0, TitleTextDrop));
}

void MonthGridDrawing::drawDayNames(QPainter &painter, const MonthGridGeometry &geometry, const CalendarDate &start)
{
    GridDrawnEdges &edges = m_grid.drawnEdges();
    const QList<QRectF> &cells = geometry.dayNameRects();
    for (int column = 0; column < cells.size(); ++column) {
        const QRectF &cell = cells.at(column);
        if (column == 0) {
            edges.lastDayRightEdgeDrawn = float(cell.x());
            edges.lastDayBottomEdgeDrawn = float(cell.y());
        }
        const DisplayStyle *style = m_grid.cellDisplayStyle(GridCellKind::DayName,
                                                              m_grid.weekDayCatalogue().dateOfColumn(column, start));
        if (style) {
            const ScopedPainterState state(painter);
            DisplayStyleDrawing(*style).drawInRect(painter, cell);
        }
        drawAttributedStringInRect(painter, m_grid.attributedDayNameForGridDay(column, style),
                                   QRectF(cell.translated(0, DayNameTextDrop).toAlignedRect()));
        edges.lastDayRightEdgeDrawn = float(cell.right());
    }
}
