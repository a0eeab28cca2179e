#include "grids/CellGridGeometry.h"
#include "support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The area inside a 700 x 520 element at (10.5, 10.5) with 4-point margins,
// 4 points between the cells.
CellGridGeometry::Inputs page(int columns, int rows)
{
    CellGridGeometry::Inputs inputs;
    inputs.bandArea = QRectF(14.5, 14.5, 692, 512);
    inputs.gridArea = inputs.bandArea;
    inputs.horizSpacing = 4;
    inputs.vertSpacing = 4;
    inputs.columnCount = columns;
    inputs.rowCount = rows;
    return inputs;
}

struct ExpectedCell
{
    int row;
    int column;
    QRectF rect;
};

} // namespace

TEST(MonthGridGeometryTest, CellsAndBandsSitOnHalfPointsOnePointInsideTheirSlots)
{
    struct Case
    {
        const char *name;
        CellGridGeometry::Inputs inputs;
        QRectF grid;
        QRectF title;
        QRectF dayNames;
        std::vector<ExpectedCell> cells;
    };
    CellGridGeometry::Inputs bands = page(7, 5);
    // An empty title's band, and day names whose line measured 17.6 points.
    bands.titleHeight = 30;
    bands.dayNameHeight = 17.6f;
    CellGridGeometry::Inputs titleOnly = page(7, 5);
    titleOnly.titleHeight = 30;
    CellGridGeometry::Inputs namesOnly = page(7, 5);
    namesOnly.dayNameHeight = 17.6f;
    CellGridGeometry::Inputs custom = page(7, 5);
    custom.columnFractions[0] = 0.25f;
    custom.columnFractions[3] = 0.6f;
    custom.rowFractions = {0.3f, 0.5f, 0.7f, 0.85f, -1, -1, -1, -1, -1, -1};
    CellGridGeometry::Inputs outOfOrder = page(7, 5);
    outOfOrder.columnFractions[5] = 0.5f;
    outOfOrder.columnFractions[1] = std::numeric_limits<float>::quiet_NaN();

    const Case cases[] = {
        // Without bands the cells keep 2 points clear at the top.
        {"five rows",
         page(7, 5),
         {14.5, 16.5, 692, 510},
         {},
         {},
         {{0, 0, {14.5, 16.5, 94, 97}}, {0, 1, {113.5, 16.5, 94, 97}}, {1, 3, {312.5, 118.5, 94, 98}},
          {4, 6, {610.5, 427.5, 95, 98}}}},
        {"four rows",
         page(7, 4),
         {14.5, 16.5, 692, 510},
         {},
         {},
         {{0, 0, {14.5, 16.5, 94, 123}}, {1, 1, {113.5, 144.5, 94, 124}}, {3, 6, {610.5, 401.5, 95, 124}}}},
        {"six rows",
         page(7, 6),
         {14.5, 16.5, 692, 510},
         {},
         {},
         {{0, 0, {14.5, 16.5, 94, 80}}, {1, 1, {113.5, 101.5, 94, 81}}, {5, 6, {610.5, 444.5, 95, 81}}}},
        // The title starts at the top: 30 + 4 + 17 + 4 + 457 = 512.
        {"title and day names",
         bands,
         {14.5, 69.5, 692, 457},
         {14.5, 14.5, 691, 29},
         {14.5, 48.5, 692, 17},
         {{0, 0, {14.5, 69.5, 94, 87}}, {1, 1, {113.5, 161.5, 94, 87}}, {4, 6, {610.5, 437.5, 95, 88}}}},
        {"title only",
         titleOnly,
         {14.5, 50.5, 692, 476},
         {14.5, 14.5, 691, 29},
         {},
         {{0, 0, {14.5, 50.5, 94, 91}}, {4, 6, {610.5, 434.5, 95, 91}}}},
        {"day names only",
         namesOnly,
         {14.5, 35.5, 692, 491},
         {},
         {14.5, 14.5, 692, 17},
         {{0, 0, {14.5, 35.5, 94, 94}}, {4, 6, {610.5, 431.5, 95, 94}}}},
        {"five shown days",
         page(5, 5),
         {14.5, 16.5, 692, 510},
         {},
         {},
         {{0, 0, {14.5, 16.5, 134, 97}}, {0, 1, {153.5, 16.5, 134, 97}}, {4, 4, {570.5, 427.5, 135, 98}}}},
        // Column 0 at a quarter and 3 at 0.6 of the 668 points the columns
        // share; rows at 0.3, 0.5, 0.7 and 0.85 of 494.
        {"custom fractions",
         custom,
         {14.5, 16.5, 692, 510},
         {},
         {},
         {{0, 0, {14.5, 16.5, 166, 147}},
          {1, 1, {185.5, 168.5, 22, 98}},
          {1, 3, {312.5, 168.5, 113, 98}},
          {4, 6, {610.5, 451.5, 95, 74}}}},
        // A damaged record: a column ending before the one left of it is
        // empty, an edge that is no number is even, and the last column
        // still ends at the grid's right edge.
        {"fractions out of order",
         outOfOrder,
         {14.5, 16.5, 692, 510},
         {},
         {},
         {{0, 1, {113.5, 16.5, 94, 97}}, {0, 5, {511.5, 16.5, 0, 97}}, {0, 6, {372.5, 16.5, 333, 97}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CellGridGeometry geometry(c.inputs);
        EXPECT_EQ(geometry.gridRect(), c.grid);
        if (c.inputs.titleHeight) {
            EXPECT_EQ(geometry.titleRect(), c.title);
        }
        if (c.inputs.dayNameHeight) {
            EXPECT_EQ(geometry.dayNameRect(), c.dayNames);
        }
        EXPECT_EQ(geometry.cellRects().size(), c.inputs.columnCount * c.inputs.rowCount);
        for (const ExpectedCell &cell : c.cells)
            EXPECT_EQ(geometry.cellRect(cell.row, cell.column), cell.rect)
                << cell.row << "," << cell.column;
        EXPECT_EQ(geometry.columnEdges().last(), 692) << "the last column ends at the grid's edge";
        EXPECT_EQ(geometry.rowEdges().last(), c.grid.height());
    }
}

TEST(MonthGridGeometryTest, DayNameCellsStandOverTheFirstRowsCells)
{
    CellGridGeometry::Inputs inputs = page(7, 5);
    inputs.dayNameHeight = 17.6f;
    const CellGridGeometry geometry(inputs);
    ASSERT_EQ(geometry.dayNameRects().size(), 7);
    EXPECT_EQ(geometry.dayNameColumnRects(), geometry.cellRects().mid(0, 7));
    EXPECT_EQ(geometry.dayNameRects().at(0), QRectF(14.5, 14.5, 94, 17));
    EXPECT_EQ(geometry.dayNameRects().at(6), QRectF(610.5, 14.5, 95, 17));
    EXPECT_EQ(geometry.dayNameHeaderSize(), QSizeF(692, 17.6f))
        << "as measured; the bands take it down to whole points";
    EXPECT_EQ(geometry.titleSize(), QSizeF(0, 0)) << "no title shown";
}

TEST(MonthGridGeometryTest, NoColumnsNoRowsOrNoRoomMakeNoCellsAndNoNonsense)
{
    struct Case
    {
        const char *name;
        CellGridGeometry::Inputs inputs;
    };
    CellGridGeometry::Inputs cramped = page(7, 5);
    cramped.gridArea = QRectF(14.5, 14.5, 40, 20);
    cramped.titleHeight = 30;
    cramped.dayNameHeight = 12;
    const Case cases[] = {{"no shown week day", page(0, 5)}, {"no week rows", page(7, 0)}, {"neither", page(0, 0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CellGridGeometry geometry(c.inputs);
        EXPECT_TRUE(geometry.cellRects().isEmpty());
        EXPECT_TRUE(geometry.dayNameRects().isEmpty());
        EXPECT_EQ(geometry.cellRect(0, 0), QRectF());
        EXPECT_EQ(geometry.gridRect(), QRectF(14.5, 16.5, 692, 510));
    }

    // Bands taller than the element leave the cells no height, never less.
    const CellGridGeometry squeezed(cramped);
    EXPECT_EQ(squeezed.gridRect().height(), 0);
    for (const QRectF &cell : squeezed.cellRects()) {
        EXPECT_GE(cell.width(), 0);
        EXPECT_EQ(cell.height(), 0);
        EXPECT_TRUE(std::isfinite(cell.x()) && std::isfinite(cell.y()));
    }
}
