#pragma once

#include "grids/GridDimensions.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

// Where a grid of day cells puts its title band, its day-name band and its
// cells, worked out once from a handful of numbers (Inputs) and kept by the
// grid until one of them changes.
//
// The cells take the bottom of the area: the title band (when shown) and
// the day-name band (when shown) sit above them, each followed by a 4-point
// gap; without day names the cells keep 2 points clear instead. Columns
// share the grid's width and rows (weeks) its height after the spacing between
// them, evenly or at custom fractions; the last column and row always end
// at the grid's edge. Every band and cell sits on half points and a cell is
// one point narrower and lower than its slot, so a one-point line drawn
// round it lands on whole pixels. Lengths are single-precision points, as
// documents and their custom fractions have always been worked out; a grid
// without columns or rows has no cells, and nothing is divided by zero.
class CellGridGeometry
{
public:
    using Fractions = std::array<float, GridDimensions::EdgeCount>;

    struct Inputs
    {
        // Inside the element's corners and margins: the bands' width comes
        // from the first, the cells' room from the second (the bounds of the
        // element's points).
        QRectF bandArea;
        QRectF gridArea;
        // The measured bands, when shown, and the share of their text's
        // own size that text is drawn at (CellGridBandHeights).
        std::optional<float> titleHeight;
        std::optional<float> dayNameHeight;
        float titleScale = 1;
        float dayNameScale = 1;
        float horizSpacing = 0;
        float vertSpacing = 0;
        int columnCount = 0;
        int rowCount = 0;
        // The far edge of column (row) i as a fraction of the room the
        // cells share; GridDimensions::InvalidGridDimensionValue (or any
        // value that is no number) spaces that edge evenly.
        Fractions columnFractions = evenFractions();
        Fractions rowFractions = evenFractions();

        bool operator==(const Inputs &) const = default;
    };

    static Fractions evenFractions();
    // The far edge of each of `count` slots sharing `length` with `spacing`
    // between them, from the start: at its fraction of the room the slots
    // share, or evenly; the last at the end whatever the fractions.
    static QList<float> slotEdges(float length, float spacing, int count, const Fractions &fractions);

    explicit CellGridGeometry(const Inputs &inputs);

    const Inputs &inputs() const { return m_inputs; }
    // The bands' sizes as measured: zero when not shown.
    QSizeF titleSize() const;
    QSizeF dayNameHeaderSize() const;

    QRectF titleRect() const { return m_titleRect; }
    // Only its y and height are the band's; day-name cells take their
    // columns' x and width.
    QRectF dayNameRect() const { return m_dayNameRect; }
    QRectF gridRect() const { return m_gridRect; }

    int columnCount() const { return m_inputs.columnCount; }
    int rowCount() const { return m_inputs.rowCount; }
    // The right (bottom) edge of each column (row), from the grid's left (top).
    const QList<float> &columnEdges() const { return m_columnEdges; }
    const QList<float> &rowEdges() const { return m_rowEdges; }
    // Row by row; empty without columns or rows.
    const QList<QRectF> &cellRects() const { return m_cells; }
    // The cell of a row and column; a null rectangle outside the grid.
    QRectF cellRect(int row, int column) const;
    // The first row's cells, and the day-name cells above them.
    QList<QRectF> dayNameColumnRects() const { return m_cells.mid(0, m_inputs.rowCount > 0 ? columnCount() : 0); }
    const QList<QRectF> &dayNameRects() const { return m_dayNameRects; }

private:
    void layOutBands();
    void layOutCells();

    Inputs m_inputs;
    QRectF m_titleRect;
    QRectF m_dayNameRect;
    QRectF m_gridRect;
    QList<float> m_columnEdges;
    QList<float> m_rowEdges;
    QList<QRectF> m_cells;
    QList<QRectF> m_dayNameRects;
};
