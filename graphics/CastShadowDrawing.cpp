#include "graphics/CastShadowDrawing.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

void drawCastShadow(QPainter &painter, const QPointF &topLeft, const QImage &shadow)
{
    const bool coarser = painter.device() && shadow.devicePixelRatio() < painter.device()->devicePixelRatio();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth || coarser);
    painter.drawImage(QRectF(topLeft, shadow.deviceIndependentSize()), shadow);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
