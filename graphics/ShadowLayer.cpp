#include "graphics/ShadowLayer.h"

#include "graphics/BoxBlur.h"
#include "graphics/DeviceScale.h"
#include "graphics/PageRecording.h"
#include "graphics/PainterLikeTarget.h"
#include "graphics/PictureBudget.h"
#include "platform/text/PageResolution.h"

#include <QPaintDevice>

#include <cmath>
#include <tuple>
#include <utility>

namespace {

bool hasFixedSize(const QPaintDevice *device)
{
    return device && device->devType() != QInternal::Picture && device->width() > 0 && device->height() > 0;
}

// A recording made only to be replayed on a PDF: the PDF keeps pictures as
// they are given and scales them itself, smoothly, to whatever it is shown
// at. (A painter straight on a PDF is left at the device's detail: a printed
// sheet clips what it draws, and its shadows stay as they always were.)
bool scalesPicturesItself(const QPainter &target)
{
    const auto *recording = dynamic_cast<const PageRecording *>(target.device());
    return recording && recording->replayedOnlyOnVectorOutput();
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
        const QRectF reachable = deviceExtent(*device).marginsAdded(m_shadow.padding());
        covered = covered.intersected(reachable);
    }
    const QRect layerRect = covered.toAlignedRect();
    m_origin = layerRect.topLeft();
    const bool castForVectorOutput = casting == Casting::ShadowOnly && scalesPicturesItself(target);
    // A shadow alone is cast from coverage: a byte a pixel to clear, paint
    // and blur, not four. Cast coarse for a PDF, though, the layer is small
    // and holds a page of silhouettes: Qt blends into a byte-a-pixel mask
    // through its generic path, which hands each fill of more than a few
    // dozen spans to its thread pool, and the hand-offs cost more than the
    // fills; into four bytes a pixel it fills them itself.
    const QImage::Format format = casting == Casting::ShadowOnly && !castForVectorOutput
        ? QImage::Format_Alpha8
        : QImage::Format_ARGB32_Premultiplied;
    QTransform toLayer = toDevice * QTransform::fromTranslate(-m_origin.x(), -m_origin.y());
    if (castForVectorOutput)
        m_detail = m_shadow.blurLimitedDetail();
    // A recording has no size to keep to: the area alone, from stored
    // numbers, can ask for more pixels than any memory holds.
    const qreal wanted = m_detail < 1 ? m_detail : ratio;
    const QMargins room = m_shadow.padding();
    const qreal within =
        PictureBudget::detailWithin(wanted, layerRect.size(), layerRect.size().grownBy(room));
    if (within < wanted)
        m_detail = within;
    m_coarse = m_detail < 1 || within < wanted;
    m_extent = layerRect.size();
    if (m_coarse) {
        // Fewer pixels than device units: the layer is scaled, not given a
        // pixel ratio below one.
        const QSizeF pixels = QSizeF(layerRect.size()) * m_detail;
        m_layer = QImage(QSize(int(std::ceil(pixels.width())), int(std::ceil(pixels.height()))).expandedTo(QSize(1, 1)),
                         format);
        toLayer *= QTransform::fromScale(m_detail, m_detail);
    } else if (casting == Casting::ShadowOnly) {
        // Painted straight into the shadow's own mask: no layer to clear,
        // copy and free.
        const QSize pixels = layerRect.size().expandedTo(QSize(1, 1)) * ratio;
        QPoint at;
        std::tie(m_layer, at) = m_shadow.clearMaskFor(pixels, ratio);
        m_layer.setDevicePixelRatio(ratio);
        setPageResolution(m_layer);
        beginLikeTarget(m_painter, &m_layer, target, QTransform());
        const QPointF atInUnits = QPointF(at) / ratio;
        m_painter.setClipRect(QRectF(atInUnits, QSizeF(pixels) / ratio));
        m_painter.setWorldTransform(toLayer * QTransform::fromTranslate(atInUnits.x(), atInUnits.y()));
        return;
    } else {
        m_layer = QImage(layerRect.size().expandedTo(QSize(1, 1)) * ratio, format);
        m_layer.setDevicePixelRatio(ratio);
    }
    setPageResolution(m_layer);
    // Clear as a value: a mask cleared as a colour is painted clear, a
    // page-sized one at the cost of a fill with the painter.
    m_layer.fill(0);
    beginLikeTarget(m_painter, &m_layer, target, toLayer);
}

bool ShadowLayer::blurHidesSteps() const
{
    // Three boxes three pixels wide at least: an edge moved by half a pixel
    // moves the soft edge as much, at most an eighth of the shadow's
    // darkness at any pixel, and no steps show.
    constexpr int stepHidingReach = 3;
    return !m_coarse && BoxBlur(m_shadow.blurRadius() * m_layer.devicePixelRatio()).reach() >= stepHidingReach;
}

ShadowLayer::~ShadowLayer()
{
    if (m_cast)
        return;
    if (m_casting == Casting::ShadowOnly) {
        castShadowOnly();
        return;
    }
    m_painter.end();
    m_target.save();
    m_target.setWorldTransform(QTransform());
    if (m_coarse) {
        const DropShadow::Placed cast = m_shadow.castAtDetail(m_layer, m_detail);
        m_target.drawImage(cast.rect.translated(m_origin), cast.image);
        m_target.setRenderHint(QPainter::SmoothPixmapTransform);
        m_target.drawImage(QRectF(m_origin, m_extent), m_layer);
    } else {
        m_shadow.draw(m_target, m_origin, m_layer);
    }
    m_target.restore();
}

ShadowLayer::Setting ShadowLayer::settingFor(const QPainter &target, const QRectF &area, const DropShadow &shadow,
                                             Casting casting)
{
    const QPaintDevice *device = target.device();
    Setting setting{shadow, area, casting, target.worldTransform()};
    if (device) {
        setting.deviceType = device->devType();
        setting.deviceSize = QSize(device->width(), device->height());
        setting.devicePixelRatio = device->devicePixelRatioF();
    }
    setting.vectorOutput = scalesPicturesItself(target);
    return setting;
}

ShadowLayer::Cast ShadowLayer::castShadowOnly()
{
    Q_ASSERT(m_casting == Casting::ShadowOnly && !m_cast);
    m_painter.end();
    m_cast = true;
    Cast cast;
    if (m_coarse) {
        const DropShadow::Placed placed = m_shadow.castAtDetail(m_layer, m_detail);
        cast = {placed.image, placed.rect.topLeft() + m_origin, placed.rect.size()};
    } else {
        const qreal ratio = m_layer.devicePixelRatio();
        const QMargins room = m_shadow.padding(ratio);
        QImage mask = std::exchange(m_layer, QImage());
        cast = {mask.isNull() ? QImage() : m_shadow.shadowOfMask(std::move(mask), ratio),
                QPointF(m_origin - QPoint(room.left(), room.top())), std::nullopt};
    }
    cast.drawOn(m_target);
    return cast;
}

void ShadowLayer::Cast::drawOn(QPainter &target) const
{
    target.save();
    target.setWorldTransform(QTransform());
    if (size)
        target.drawImage(QRectF(at, *size), image);
    else
        target.drawImage(at, image);
    target.restore();
}
