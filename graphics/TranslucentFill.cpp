#include "graphics/TranslucentFill.h"

#include "graphics/ScopedPainterState.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

// A fill this few rows tall is blended in one go where it is.
constexpr int FewestRowsLaidOver = 32;
// A fill larger than this (a cell at a high zoom) has blending enough in
// each piece the library shares out to be worth the waits, and would need a
// large picture of its own.
constexpr qint64 MostPixelsLaidOver = qint64(1) << 16;

// A painter on a picture in memory at one pixel a unit, drawing as it
// draws by default, under a transform that neither turns nor shears.
bool paintsPictureStraight(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    return device && device->devType() == QInternal::Image && device->devicePixelRatioF() == 1
        && painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1
        && painter.combinedTransform().type() <= QTransform::TxScale;
}

} // namespace

void fillTranslucentPath(QPainter &painter, const QPainterPath &path, const QColor &color)
{
    if (color.alpha() == 255 || !paintsPictureStraight(painter)) {
        painter.fillPath(path, color);
        return;
    }
    const QTransform toDevice = painter.combinedTransform();
    const QPaintDevice &device = *painter.device();
    const QRect pixels = toDevice.mapRect(path.controlPointRect())
                             .toAlignedRect()
                             .intersected(QRect(0, 0, device.width(), device.height()));
    if (pixels.height() < FewestRowsLaidOver || qint64(pixels.width()) * pixels.height() > MostPixelsLaidOver) {
        painter.fillPath(path, color);
        return;
    }
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        painter.fillPath(path, color);
        return;
    }
    picture.fill(Qt::transparent);
    {
        // Each pixel the colour at its coverage, as the blend onto the
        // target would take it.
        QPainter own(&picture);
        own.setRenderHints(painter.renderHints());
        own.setCompositionMode(QPainter::CompositionMode_Source);
        own.setTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        own.fillPath(path, color);
    }
    const ScopedPainterState state(painter);
    painter.resetTransform();
    painter.drawImage(pixels.topLeft(), picture);
}
