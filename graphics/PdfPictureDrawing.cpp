#include "graphics/PdfPictureDrawing.h"

#include "graphics/DeviceScale.h"
#include "graphics/PageRecording.h"
#include "graphics/PdfPhotoPassThrough.h"
#include "graphics/PictureSource.h"
#include "graphics/ScopedPainterState.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

bool paintsPdf(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

// Output units a picture's pixel covers at the most.
qreal pixelsPerUnit(const QPainter &painter)
{
    const qreal scale = deviceScale(painter);
    if (paintsPixels(painter))
        return scale;
    // Paper: the device's units are its dots.
    const QPaintDevice *device = painter.device();
    const int dotsPerInch = device ? device->logicalDpiX() : 0;
    return dotsPerInch > 0 ? scale * PrintedPictureDotsPerInch / dotsPerInch : scale;
}

bool drawPhotoFile(QPainter &painter, const QRectF &target, const PictureSource &picture)
{
    PdfPhotoPassThrough *passThrough = PdfPhotoPassThrough::current();
    if (!passThrough)
        return false;
    const std::optional<PdfPhotoPassThrough::StandIn> standIn = passThrough->standInFor(picture);
    if (!standIn)
        return false;
    const ScopedPainterState state(painter);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QSize size = picture.pixelSize();
    const QTransform photoToTarget = QTransform::fromScale(target.width() / size.width(), target.height() / size.height())
        * QTransform::fromTranslate(target.x(), target.y());
    painter.setWorldTransform(standIn->placement * photoToTarget * painter.worldTransform());
    painter.drawImage(QPointF(), standIn->picture);
    return true;
}

} // namespace

QSize pixelsShown(const QPainter &painter, const QSizeF &target, const QSize &full)
{
    return pixelsAt(target, pixelsPerUnit(painter), full);
}

QSize pixelsAt(const QSizeF &units, qreal pixelsPerUnit, const QSize &full)
{
    // A hair under a whole pixel counts as that pixel: no picture decoded
    // larger for a rounding's sake.
    constexpr qreal Hair = 1e-6;
    const auto length = [pixelsPerUnit](qreal length, int most) {
        const qreal pixels = std::min(std::abs(length) * pixelsPerUnit, qreal(std::max(most, 1)));
        return std::clamp(int(std::ceil(pixels - Hair)), 1, std::max(most, 1));
    };
    return {length(units.width(), full.width()), length(units.height(), full.height())};
}

bool drawPictureSource(QPainter &painter, const QRectF &target, const std::shared_ptr<const PictureSource> &picture)
{
    if (!picture || target.isEmpty())
        return true;
    if (PageRecording::records(painter)) {
        PageRecording::recordPicture(painter, target, picture);
        return true;
    }
    const bool photo = picture->photoFile().has_value();
    if (photo && paintsPdf(painter) && drawPhotoFile(painter, target, *picture))
        return true;
    const QImage pixels = picture->pixelsFor(pixelsShown(painter, target.size(), picture->pixelSize()));
    if (pixels.isNull())
        return false;
    const ScopedPainterState state(painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt's PDF writer encodes a picture as JPEG unless told to keep its
    // pixels: a photo's are a JPEG's already.
    if (photo && paintsPdf(painter) && !pixels.hasAlphaChannel())
        painter.setRenderHint(QPainter::LosslessImageRendering, false);
    painter.drawImage(target, pixels, QRectF(pixels.rect()));
    return true;
}
