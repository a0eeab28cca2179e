#pragma once

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>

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

// The points of a star: the points of its path farthest from its centre.
inline int starTipCount(const QPainterPath &star, const QPointF &centre)
{
    qreal outer = 0;
    for (int i = 0; i < star.elementCount(); ++i)
        outer = std::max(outer, QLineF(centre, star.elementAt(i)).length());
    QSet<QPair<int, int>> tips;
    for (int i = 0; i < star.elementCount(); ++i) {
        const QPointF point = star.elementAt(i);
        if (QLineF(centre, point).length() > outer - 0.01)
            tips.insert({qRound(point.x() * 100), qRound(point.y() * 100)});
    }
    return int(tips.size());
}
