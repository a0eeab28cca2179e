#include "graphics/ShadowLayer.h"

#include "graphics/DeviceScale.h"
#include "platform/text/PageResolution.h"

#include <QPaintDevice>

namespace {

bool hasFixedSize(const QPaintDevice *device)
{
    return device && device->devType() != QInternal::Picture && device->width() > 0 && device->height() > 0;
}

} // namespace

ShadowLayer::ShadowLayer(QPainter &target, const QRectF &area, const DropShadow &shadow, Casting casting)
    : m_target(target)
    , m_shadow(shadow.scaled(lengthScale(target.worldTransform())))
    , m_casting(casting)
{
    const QTransform toDevice = target.worldTransform();
    QRectF covered = toDevice.mapRect(area);
    const QPaintDevice *device = target.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1;
    if (hasFixedSize(device)) {
        // Drawing off the device can still cast a shadow onto it, from as far
        // as the shadow reaches.
        const QRectF reachable = QRectF(0, 0, device->width() / ratio, device->height() / ratio)
                                     .marginsAdded(m_shadow.padding());
        covered = covered.intersected(reachable);
    }
    const QRect layerRect = covered.toAlignedRect();
    m_origin = layerRect.topLeft();
    // A shadow alone is cast from coverage: a byte a pixel to clear, paint
    // and blur, not four.
    const QImage::Format format =
        casting == Casting::ShadowOnly ? QImage::Format_Alpha8 : QImage::Format_ARGB32_Premultiplied;
    m_layer = QImage(layerRect.size().expandedTo(QSize(1, 1)) * ratio, format);
    m_layer.setDevicePixelRatio(ratio);
    setPageResolution(m_layer);
    m_layer.fill(Qt::transparent);
    m_painter.begin(&m_layer);
    m_painter.setRenderHints(target.renderHints());
    m_painter.setPen(target.pen());
    m_painter.setBrush(target.brush());
    m_painter.setFont(target.font());
    m_painter.setWorldTransform(toDevice * QTransform::fromTranslate(-m_origin.x(), -m_origin.y()));
}

ShadowLayer::~ShadowLayer()
{
    m_painter.end();
    m_target.save();
    m_target.setWorldTransform(QTransform());
    if (m_casting == Casting::ShadowOnly)
        m_shadow.drawShadow(m_target, m_origin, m_layer);
    else
        m_shadow.draw(m_target, m_origin, m_layer);
    m_target.restore();
}
