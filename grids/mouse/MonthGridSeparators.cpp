/*
 * Works out where the gaps between rows and columns lie, which one is under a point and how far it
 * can move. The constructor takes all it needs from the geometry, so an object describes the
 * layout of that moment and has to be made again after a change. Index i is the gap after slot i
 * on either axis, the same index under which a drag stores the new size.
 */
#include "grids/mouse/MonthGridSeparators.h"

#include "grids/CellGridGeometry.h"

#include <algorithm>
#include <functional>

namespace {

// The gaps between `count` slots from `start` along an axis, laid out as the
// cells are with the gaps' thickness as the spacing: each begins at its
// slot's far edge; `gap` makes the rectangle of one from where it begins.
QList<QRectF> gapsAlong(float start, float length, float thickness, int count,
                        const CellGridGeometry::Fractions &fractions, const std::function<QRectF(float, float)> &gap)
{
    QList<QRectF> gaps;
    // Edges are measured from the start of the axis, hence the added `start`. The last slot's far
    // edge has no slot beyond it and is left out: six edges give five gaps.
    const QList<float> edges = CellGridGeometry::slotEdges(length, thickness, count, fractions);
    for (qsizetype i = 0; i + 1 < edges.size(); ++i)
        gaps.append(gap(start + edges[i], thickness));
    return gaps;
}

} // namespace

// The raised thickness is also handed on as the spacing when the slots are laid out: a spacing of
// 0 becomes 2, while one of 5 stays 5.
MonthGridSeparators::MonthGridSeparators(const CellGridGeometry &geometry)
    : m_gridRect(geometry.gridRect())
    , m_rowThickness(std::max(geometry.inputs().vertSpacing, MinimumThickness))
    , m_columnThickness(std::max(geometry.inputs().horizSpacing, MinimumThickness))
{
    // Without cells there is nothing to size.
    if (geometry.cellRects().isEmpty())
        return;
    const CellGridGeometry::Inputs &inputs = geometry.inputs();
    const QRectF grid = m_gridRect;
    m_rows = gapsAlong(float(grid.y()), float(grid.height()), m_rowThickness, geometry.rowCount(), inputs.rowFractions,
                       [&grid](float y, float thickness) { return QRectF(grid.x(), y, grid.width(), thickness); });
    m_columns = gapsAlong(float(grid.x()), float(grid.width()), m_columnThickness, geometry.columnCount(),
                          inputs.columnFractions,
                          [&grid](float x, float thickness) { return QRectF(x, grid.y(), thickness, grid.height()); });
}

std::optional<MonthGridSeparators::Separator> MonthGridSeparators::separatorAtPoint(const GridPoint &point) const
{
    // Where a row gap crosses a column gap both contain the point, and the order of the axes
    // decides. Going backwards does the same for gaps of one axis that have come to overlap.
    for (const Axis axis : {Axis::Rows, Axis::Columns}) {
        const QList<QRectF> &gaps = separators(axis);
        for (qsizetype i = gaps.size() - 1; i >= 0; --i)
            if (gaps[i].contains(point.toPointF()))
                return Separator{axis, int(i)};
    }
    return std::nullopt;
}

MonthGridSeparators::Travel MonthGridSeparators::travel(const Separator &separator) const
{
    const QList<QRectF> &gaps = separators(separator.axis);
    const float thickness = this->thickness(separator.axis);
    const auto startOf = [&separator](const QRectF &gap) {
        return float(separator.axis == Axis::Rows ? gap.top() : gap.left());
    };
    const float gridStart = this->gridStart(separator.axis);
    const float gridEnd = gridStart + gridLength(separator.axis);
    const int i = separator.index;
    // With a grid from 0 to 300, a thickness of 10 and gaps starting at 90 and 190, the first may
    // start anywhere from 10 to 190 and the second from 100 to 290. In a narrow grid `first` can
    // exceed `last`, so whoever uses the range must cope with that.
    return {i > 0 ? startOf(gaps[i - 1]) + thickness : gridStart + thickness,
            i + 1 < gaps.size() ? startOf(gaps[i + 1]) : gridEnd - thickness};
}

float MonthGridSeparators::gridStart(Axis axis) const
{
    return float(axis == Axis::Rows ? m_gridRect.top() : m_gridRect.left());
}

// The drag divides by this length, and checks it for zero itself.
float MonthGridSeparators::gridLength(Axis axis) const
{
    return float(axis == Axis::Rows ? m_gridRect.height() : m_gridRect.width());
}
