/*
 * Paints in two layers, first white over the visible part of the page and then the filled squares,
 * which are clipped to that same part.
 */
#include "editing/PageBackstop.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double SquareSide = 30;

} // namespace

void drawBackstop(QPainter &painter, const QRectF &pageBounds, const QRectF &rect, bool checkerboard,
                  const QColor &squareColor)
{
    const QRectF area = rect & pageBounds;
    if (area.isEmpty())
        return;
    painter.fillRect(area, Qt::white);
    if (!checkerboard)
        return;
    // Only the rows and columns that meet the rectangle: a zoomed-in view
    // paints a few squares of a page of hundreds.
    const int firstRow = std::max(0, int(std::floor(area.top() / SquareSide)));
    const int firstColumn = std::max(0, int(std::floor(area.left() / SquareSide)));
    for (int row = firstRow; row * SquareSide <= pageBounds.height() && row * SquareSide < area.bottom(); ++row) {
        // Filled squares are those whose row and column add up to an even number, so the pattern
        // stays put whichever part is repainted. With row 1 and firstColumn 2, (1 + 2) % 2 is 1
        // and filling starts at column 3.
        for (int column = firstColumn + (row + firstColumn) % 2;
             column * SquareSide <= pageBounds.width() && column * SquareSide < area.right(); column += 2) {
            const QRectF square(column * SquareSide, row * SquareSide, SquareSide, SquareSide);
            painter.fillRect(square & area, squareColor);
        }
    }
}
