/*
 * Collects drawing in a recording from construction to destruction, then turns it into pixels and
 * puts them on the target as one image. An active m_painter is the sign that the layer is in use:
 * after an early return in the constructor, the destructor does nothing.
 */
#include "graphics/PaintingPoolLayer.h"

#include "graphics/DeviceScale.h"
#include "graphics/PainterLikeTarget.h"
#include "graphics/PictureRecording.h"

#include <QImage>

PaintingPoolLayer::PaintingPoolLayer(QPainter &target, const QRectF &area)
    : m_target(target)
{
    if (!paintsPixels(target))
        return;
    QRectF kept = target.worldTransform().mapRect(area) & deviceExtent(*target.device());
    if (target.hasClipping())
        kept &= target.worldTransform().mapRect(target.clipBoundingRect());
    m_area = kept.toAlignedRect();
    if (m_area.isEmpty())
        return;
    m_recording.setBoundingRect(QRect(QPoint(0, 0), m_area.size()));
    // The shift puts m_area's corner at the recording's origin: with m_area.x() at 100, a stroke
    // at 110 is recorded at 10.
    beginLikeTarget(m_painter, &m_recording, target,
                    target.worldTransform() * QTransform::fromTranslate(-m_area.x(), -m_area.y()));
}

PaintingPoolLayer::~PaintingPoolLayer()
{
    if (!m_painter.isActive())
        return;
    m_painter.end();
    const qreal ratio = m_target.device()->devicePixelRatioF();
    QImage pixels(m_area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull())
        return;
    pixels.setDevicePixelRatio(ratio);
    pixels.fill(Qt::transparent);
    drawRecordingOnQtsPool(pixels, m_recording);
    m_target.save();
    m_target.resetTransform();
    m_target.drawImage(m_area.topLeft(), pixels);
    m_target.restore();
}
