#pragma once

#include "support/ExifOrientation.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

// A photo as a camera leaves it, made when a test or benchmark runs: a JPEG
// file at quality 90 of `frame` pixels, with an Exif block naming how it is
// to be turned upright, and about the bytes a camera's photo of its size
// takes (a grain over its cells keeps it from compressing to nothing). What
// it shows is a grid of cells of distinct colours, so that a drawing of it
// at any size, turned or not, can be told right or wrong (CameraPhoto::
// cellColour). `variant` shifts the colours, for many photos of one size
// that are each their own.
namespace CameraPhoto {

constexpr int Columns = 4;
constexpr int Rows = 3;

// The colour of a cell of the frame as stored.
inline QColor cellColour(int column, int row, int variant = 0)
{
    const int index = (column * Rows + row) * 5 + variant;
    return QColor::fromHsv((index % (Columns * Rows)) * 30, 170, 210);
}

inline QByteArray jpeg(const QSize &frame, quint16 orientation = 1, int variant = 0)
{
    QImage pixels(frame, QImage::Format_RGB888);
    {
        QPainter painter(&pixels);
        for (int column = 0; column < Columns; ++column)
            for (int row = 0; row < Rows; ++row)
                painter.fillRect(QRect(column * frame.width() / Columns, row * frame.height() / Rows,
                                       frame.width() / Columns + 1, frame.height() / Rows + 1),
                                 cellColour(column, row, variant));
        QImage grain(256, 256, QImage::Format_ARGB32_Premultiplied);
        QRandomGenerator noise(quint32(variant) + 1);
        for (int y = 0; y < grain.height(); ++y)
            for (int x = 0; x < grain.width(); ++x)
                grain.setPixel(x, y, qRgba(0, 0, 0, int(noise.bounded(40))));
        painter.fillRect(pixels.rect(), QBrush(grain));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(pixels))
        return {};
    return withExifOrientation(bytes, orientation);
}

// The colour a drawing of the photo shows at `at` (0 to 1 each way across
// the picture as shown, turned upright by `orientation`), grain aside.
inline QColor colourShownAt(const QPointF &at, quint16 orientation = 1, int variant = 0)
{
    // Back from the picture as shown to the frame as stored, as the Exif
    // orientations turn a picture (2 to 8).
    qreal x = at.x();
    qreal y = at.y();
    switch (orientation) {
    case 2: x = 1 - x; break;
    case 3: x = 1 - x; y = 1 - y; break;
    case 4: y = 1 - y; break;
    case 5: std::swap(x, y); break;
    case 6: std::swap(x, y); y = 1 - y; break;
    case 7: std::swap(x, y); x = 1 - x; y = 1 - y; break;
    case 8: std::swap(x, y); x = 1 - x; break;
    default: break;
    }
    return cellColour(std::clamp(int(x * Columns), 0, Columns - 1), std::clamp(int(y * Rows), 0, Rows - 1), variant);
}

} // namespace CameraPhoto
