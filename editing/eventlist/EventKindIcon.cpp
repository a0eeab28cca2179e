/*
 * Draws the small event pictures in two steps: a black silhouette is made once for each kind and
 * length and kept, then a copy of it is tinted, outlined and, for an exception, struck through.
 * kindOf and tintOf turn an event into the kind and colour that tinted takes. The silhouette and
 * the outline come from the same path, so they line up.
 */
#include "editing/eventlist/EventKindIcon.h"

#include "model/DisplayStyle.h"
#include "model/Event.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// The outline every shape keeps whatever its tint, so a white event shows.
const QColor OutlineColor(64, 64, 64);

QPainterPath shapeOf(EventKindIcon::Kind kind, bool allDay)
{
    const QRectF box(1.5, 1.5, EventKindIcon::Size - 3, EventKindIcon::Size - 3);
    QPainterPath path;
    // All-day events are bars, timed ones round.
    if (allDay)
        path.addRoundedRect(box.adjusted(0, 2, 0, -2), 2, 2);
    else
        path.addEllipse(box);
    if (kind == EventKindIcon::Recurring) {
        // A second, smaller copy behind: one of many.
        QPainterPath behind;
        // The box runs from 1.5 to 12.5, so this circle spans 7.5 to 12.5 across and 0.5 to 5.5
        // down, rising above the box at its top right.
        behind.addEllipse(QRectF(box.right() - 5, box.top() - 1, 5, 5));
        path = path.united(behind);
    } else if (kind == EventKindIcon::Detached) {
        // A corner cut off: taken out of its series.
        QPainterPath corner;
        corner.addRect(QRectF(box.center(), box.bottomRight()));
        path = path.subtracted(corner);
    }
    return path;
}

} // namespace

EventKindIcon::Kind EventKindIcon::kindOf(const Event &event)
{
    switch (event.type()) {
    case Event::RecurringEventType:
        return Recurring;
    case Event::DetachedEventType:
        return Detached;
    default:
        return event.shouldDisplay() ? Normal : NormalException;
    }
}

QImage EventKindIcon::templateImage(Kind kind, bool allDay)
{
    static QHash<int, QImage> made;
    // Two keys a kind: a timed Recurring has 4, an all-day one 5, so no two pictures share a key.
    const int key = kind * 2 + (allDay ? 1 : 0);
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shapeOf(kind, allDay), Qt::black);
    painter.end();
    made.insert(key, image);
    return image;
}

QImage EventKindIcon::tinted(Kind kind, bool allDay, const QColor &tint)
{
    // Painting on this copy detaches it from the kept one, which stays untinted.
    QImage image = templateImage(kind, allDay);
    QPainter painter(&image);
    // SourceAtop lays the tint only where the shape is and keeps the alpha of its smoothed edge;
    // plain painting would fill the whole square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(image.rect(), tint);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OutlineColor, 1));
    painter.drawPath(shapeOf(kind, allDay));
    if (kind == NormalException) {
        // Struck through: the series skips its own day.
        painter.drawLine(QPointF(2, Size - 2), QPointF(Size - 2, 2));
    }
    return image;
}

QColor EventKindIcon::tintOf(const Event &event)
{
    const DisplayStyle *style = event.displayStyle();
    if (!style || style->fillMode() == DisplayStyle::NoFill)
        return Qt::white;
    return style->fillColor();
}
