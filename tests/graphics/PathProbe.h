#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>

// A path filled in black, without antialiasing, so each probed pixel is
// plainly in or out. Probes stay a pixel or more from the outline.
inline QImage filledPath(const QPainterPath &path, const QSize &size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillPath(path, Qt::black);
    return picture;
}

inline bool isCovered(const QImage &picture, const QPointF &point)
{
    return picture.pixel(int(point.x()), int(point.y())) == qRgb(0, 0, 0);
}
