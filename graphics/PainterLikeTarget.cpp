/*
 * Copies a target's drawing state onto a freshly begun painter; begin comes first because it
 * resets pen, brush and font.
 */
#include "graphics/PainterLikeTarget.h"

#include <QPainter>

void beginLikeTarget(QPainter &painter, QPaintDevice *device, const QPainter &target, const QTransform &transform)
{
    painter.begin(device);
    painter.setRenderHints(target.renderHints());
    painter.setPen(target.pen());
    painter.setBrush(target.brush());
    painter.setFont(target.font());
    painter.setWorldTransform(transform);
}
