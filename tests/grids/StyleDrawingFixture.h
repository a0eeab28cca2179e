#pragma once

#include "GridFixture.h"

#include "grids/CellDrawingFlags.h"
#include "grids/DisplayStyleDrawing.h"
#include "model/ModelConstants.h"
#include "support/RenderOutput.h"

#include <QImage>

// Display styles drawn on white pictures at one pixel per point
// (renderOnWhite): a style of no grid, and the grid's own masters.
class StyleDrawingTest : public GridTest
{
protected:
    StyleDrawingTest()
        : style(document.context.insertNewObject<DisplayStyle>(DisplayStyleEntity))
    {
        settle();
    }

    static QColor at(const QImage &picture, int x, int y) { return picture.pixelColor(x, y); }

    // Within a few steps of each component: antialiasing and gradients
    // leave room.
    static bool near(const QColor &seen, const QColor &expected, int tolerance = 8)
    {
        return std::abs(seen.red() - expected.red()) <= tolerance
            && std::abs(seen.green() - expected.green()) <= tolerance
            && std::abs(seen.blue() - expected.blue()) <= tolerance;
    }

    DisplayStyle *style = nullptr;
};
