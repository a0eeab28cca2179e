/*
 * Works out the whole layout in the constructor; the accessors then only read the results. Bands
 * come first, measured up from the bottom of the area, because the cells divide the grid rectangle
 * that this step leaves. The day-name cells come last, as they copy their columns from the first
 * row of cells. Edges are kept relative to the grid's corner, while rectangles are in the area's
 * own coordinates.
 */
#include "grids/CellGridGeometry.h"

#include "grids/HalfPoints.h"

#include <algorithm>
#include <cmath>

namespace {

// Below the title band and below the day-name band.
constexpr float BandGap = 4;
// Above the cells when no day names are shown.
constexpr float NoDayNamesGap = 2;

} // namespace

// Four even slots in a length of 103 with spacing 1 share a room of 100, and their edges are 25,
// 51, 77 and 103: each slot is 25 wide and the next starts 1 further on.
QList<float> CellGridGeometry::slotEdges(float length, float spacing, int count, const Fractions &fractions)
{
    QList<float> edges;
    if (count <= 0)
        return edges;
    const float room = std::floor(length - spacing * float(count - 1));
    const float evenShare = 1.0f / float(count);
    for (int i = 0; i < count - 1; ++i) {
        // A fraction places an edge and is no width: 0.5 for the first of those slots moves its
        // edge to 50 and leaves the later edges where they were. Slots past the end of the array
        // are spaced evenly.
        const float fraction = size_t(i) < fractions.size() ? fractions[size_t(i)]
                                                              : GridDimensions::InvalidGridDimensionValue;
        const bool custom = fraction != GridDimensions::InvalidGridDimensionValue && std::isfinite(fraction);
        const float edge = custom ? room * fraction : room * (float(i + 1) * evenShare);
        edges.append(std::floor(edge + spacing * float(i)));
    }
    // Set apart from the loop, so rounding or a custom fraction cannot leave a gap at the end; a
    // single slot gets just this edge.
    edges.append(std::floor(length));
    return edges;
}

CellGridGeometry::Fractions CellGridGeometry::evenFractions()
{
    Fractions fractions;
    fractions.fill(GridDimensions::InvalidGridDimensionValue);
    return fractions;
}

CellGridGeometry::CellGridGeometry(const Inputs &inputs)
    : m_inputs(inputs)
{
    // Negative counts become zero before anything is reserved or looped over, and inputs() answers
    // the corrected counts.
    m_inputs.columnCount = std::max(inputs.columnCount, 0);
    m_inputs.rowCount = std::max(inputs.rowCount, 0);
    layOutBands();
    layOutCells();
}

QSizeF CellGridGeometry::titleSize() const
{
    return m_inputs.titleHeight ? QSizeF(m_inputs.bandArea.width(), *m_inputs.titleHeight) : QSizeF(0, 0);
}

QSizeF CellGridGeometry::dayNameHeaderSize() const
{
    return m_inputs.dayNameHeight ? QSizeF(m_inputs.bandArea.width(), *m_inputs.dayNameHeight) : QSizeF(0, 0);
}

void CellGridGeometry::layOutBands()
{
    const QSizeF title = titleSize();
    const QSizeF names = dayNameHeaderSize();
    const float titleWidth = std::floor(float(title.width()));
    const float titleHeight = std::floor(float(title.height()));
    const float namesWidth = std::floor(float(names.width()));
    const float namesHeight = std::floor(float(names.height()));

    const QRectF &area = m_inputs.gridArea;
    float height = float(area.height());
    if (m_inputs.titleHeight)
        height -= titleHeight + BandGap;
    height -= m_inputs.dayNameHeight ? namesHeight + BandGap : NoDayNamesGap;
    // Bands taller than the area leave a grid of no height at its bottom edge, not a negative one.
    height = std::max(height, 0.0f);
    const float x = halfPoint(float(area.x()));
    const float y = halfPoint(float(area.bottom()) - height);
    m_gridRect = QRectF(x, y, std::floor(float(area.width())), std::floor(height));

    m_dayNameRect = QRectF(halfPoint(x), halfPoint(y - (namesHeight + BandGap)), namesWidth, namesHeight);
    // With an area from 0 to 200, a title of 20 and day names of 10, the cells get 200 - 24 - 14 =
    // 162 and start at 38, the day names at 24 and the title at 0, before the half-point placing.
    const float aboveCells = m_inputs.dayNameHeight ? namesHeight + BandGap + titleHeight + BandGap
                                                    : titleHeight + BandGap + NoDayNamesGap;
    m_titleRect = QRectF(halfPoint(x), halfPoint(y - aboveCells), shrunk(titleWidth), shrunk(titleHeight));
}

void CellGridGeometry::layOutCells()
{
    const int columns = m_inputs.columnCount;
    const int rows = m_inputs.rowCount;
    const float x = float(m_gridRect.x());
    const float y = float(m_gridRect.y());
    const float horizSpacing = m_inputs.horizSpacing;
    const float vertSpacing = m_inputs.vertSpacing;
    m_columnEdges = slotEdges(float(m_gridRect.width()), horizSpacing, columns, m_inputs.columnFractions);
    m_rowEdges = slotEdges(float(m_gridRect.height()), vertSpacing, rows, m_inputs.rowFractions);

    m_cells.reserve(columns * rows);
    for (int row = 0; row < rows; ++row) {
        // Edges leave out the spacing that follows them, so it is added here to find where the
        // next slot starts.
        const float top = row == 0 ? y : y + m_rowEdges[row - 1] + vertSpacing;
        const float height = y + m_rowEdges[row] - top;
        for (int column = 0; column < columns; ++column) {
            const float left = column == 0 ? x : x + m_columnEdges[column - 1] + horizSpacing;
            const float width = x + m_columnEdges[column] - left;
            m_cells.append(QRectF(halfPoint(left), halfPoint(top), shrunk(width), shrunk(height)));
        }
    }

    // Needs the cells filled in above. The widths are those of cells already shrunk, so they are
    // only floored here and not shrunk again.
    for (const QRectF &column : dayNameColumnRects())
        m_dayNameRects.append(QRectF(halfPoint(float(column.x())), halfPoint(float(m_dayNameRect.y())),
                                     std::floor(float(column.width())), std::floor(float(m_dayNameRect.height()))));
}

QRectF CellGridGeometry::cellRect(int row, int column) const
{
    // The column needs its own check: in a grid of seven columns, row 1 and column 7 would give
    // index 14, the first cell of row 2.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_cells.at(row * columnCount() + column);
}
