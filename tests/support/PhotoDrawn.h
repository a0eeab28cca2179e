#pragma once

#include "support/CameraPhoto.h"

#include <QImage>
#include <QRectF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// Whether a drawing shows a photo of CameraPhoto, compared cell by cell
// with the photo scaled down to where it is drawn.
namespace PhotoDrawn {

// How far a drawn cell's colour may lie from the photo's (summed over red,
// green and blue): the grain darkens it a little, and JPEG and scaling
// blur it.
constexpr int ColourTolerance = 60;

inline int colourDistance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The mean colour of a small square of a picture around `at`.
inline QColor meanAround(const QImage &picture, const QPointF &at)
{
    const QRect square = QRect(at.toPoint() - QPoint(2, 2), QSize(5, 5)).intersected(picture.rect());
    int red = 0, green = 0, blue = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            red += pixel.red();
            green += pixel.green();
            blue += pixel.blue();
        }
    const int count = std::max(1, square.width() * square.height());
    return QColor(red / count, green / count, blue / count);
}

// Compares the photo drawn over `shown` (pixels of `picture`) with the
// photo of `variant` turned by `orientation`, in the middle of each cell.
inline void expectIn(const QImage &picture, const QRectF &shown, quint16 orientation, const char *where,
                     int variant = 0)
{
    SCOPED_TRACE(where);
    const bool turned = orientation >= 5;
    const int columns = turned ? CameraPhoto::Rows : CameraPhoto::Columns;
    const int rows = turned ? CameraPhoto::Columns : CameraPhoto::Rows;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            const QPointF at((column + 0.5) / columns, (row + 0.5) / rows);
            const QColor drawn = meanAround(picture, QPointF(shown.x() + at.x() * shown.width(),
                                                             shown.y() + at.y() * shown.height()));
            const QColor expected = CameraPhoto::colourShownAt(at, orientation, variant);
            EXPECT_LT(colourDistance(drawn, expected), ColourTolerance)
                << "cell " << column << ", " << row << ": drawn " << qPrintable(drawn.name()) << ", the photo's "
                << qPrintable(expected.name());
        }
    }
}

} // namespace PhotoDrawn
