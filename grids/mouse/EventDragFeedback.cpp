/*
 * Paints the small picture of an event that follows the pointer during a drag. The title's line
 * height is measured first, since it sets the height of the picture; the fill is painted next and
 * the title over it. Half the size is kept beside the image for centring it on the pointer.
 */
#include "grids/mouse/EventDragFeedback.h"

#include "elements/tokenviews/AttributedTextDrawing.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "platform/text/TextConstants.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr qreal TitleInset = 2.0;
constexpr qreal MostCornerRadius = 8.0;
constexpr qreal FillAlpha = 0.8;

// The height of the title's one line, held to `room`.
qreal titleLineHeight(const AttributedString &title, const QSizeF &room)
{
    // No height is given to an untitled event or to a day too low for the insets, and the title is
    // then not drawn.
    if (title.string().isEmpty() || !(room.height() > 0))
        return 0;
    // The font of the first character stands for the whole title, even where later characters have
    // another.
    const QFont font = title.attributeAt(FontAttributeName, 0).value<QFont>();
    return std::min(QFontMetricsF(font).height(), room.height());
}

} // namespace

void EventDragFeedback::setDraggedEvent(const Event *event, const QSizeF &startDaySize)
{
    // Cleared before the checks, so a call without an event or width leaves no earlier picture
    // behind.
    draggedEventImage = QImage();
    draggedEventImageHalfSize = QSizeF();
    if (!event || !(startDaySize.width() > 0))
        return;
    const AttributedString title = event->titleAttributedString();
    const QSizeF room(startDaySize.width() - 2 * TitleInset, startDaySize.height() - 2 * TitleInset);
    const qreal textHeight = titleLineHeight(title, room);
    const QSizeF size(startDaySize.width(), textHeight + 2 * TitleInset);

    // At least one pixel each way, because a QImage of zero width or height is null and cannot be
    // painted on.
    draggedEventImage = QImage(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    draggedEventImage.fill(Qt::transparent);
    QPainter painter(&draggedEventImage);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = event->displayStyle() ? event->displayStyle()->fillColor() : QColor(Qt::white);
    fill.setAlphaF(float(FillAlpha));
    const qreal radius = std::min(size.height() / 2, MostCornerRadius);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(QPointF(), size), radius, radius);
    painter.fillPath(frame, fill);
    if (textHeight > 0)
        drawAttributedStringInRect(painter, title,
                                   QRectF(QPointF(TitleInset, TitleInset), QSizeF(room.width(), textHeight)));
    painter.end();
    draggedEventImageHalfSize = size / 2;
}
