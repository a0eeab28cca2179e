#include "graphics/ImageVariants.h"

#include "graphics/GradientFill.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QRectF logicalRect(const QImage &image)
{
    return QRectF(QPointF(), image.deviceIndependentSize());
}

// The image with `paint` drawn over its opaque parts only (source-atop), so
// transparent pixels stay transparent.
template<typename Paint>
QImage paintedOverOpaqueParts(const QImage &image, Paint paint)
{
    if (image.isNull())
        return {};
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    paint(painter, logicalRect(result));
    return result;
}

QImage tintedOverOpaqueParts(const QImage &image, const QColor &tint)
{
    return paintedOverOpaqueParts(image, [&](QPainter &painter, const QRectF &rect) { painter.fillRect(rect, tint); });
}

qint64 area(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

} // namespace

QImage darkenImageWithAlpha(const QImage &image, qreal alpha)
{
    return tintedOverOpaqueParts(image, QColor::fromRgbF(0, 0, 0, std::clamp(alpha, 0.0, 1.0)));
}

QImage lightenImageWithAlpha(const QImage &image, qreal alpha)
{
    return tintedOverOpaqueParts(image, QColor::fromRgbF(1, 1, 1, std::clamp(alpha, 0.0, 1.0)));
}

QImage disabledImage(const QImage &image)
{
    return lightenImageWithAlpha(image, 0.45);
}

QImage pressedImage(const QImage &image)
{
    return darkenImageWithAlpha(image, 0.3);
}

QImage selectedImage(const QImage &image)
{
    return darkenImageWithAlpha(image, 0.5);
}

QImage selectedImageLighter(const QImage &image)
{
    return darkenImageWithAlpha(image, 0.4);
}

QImage kw_bestRepForSize(const QList<QImage> &representations, const QSize &imageSize, const QSize &size)
{
    const qint64 requested = area(size);
    const bool shrinking = requested < area(imageSize);
    qint64 bestArea = shrinking ? std::numeric_limits<qint64>::max() : 0;
    const QImage *best = nullptr;
    for (const QImage &representation : representations) {
        if (representation.size() == size)
            return representation;
        const qint64 a = area(representation.size());
        const bool better = shrinking ? a < bestArea && a > requested : a > bestArea && a < requested;
        if (better) {
            bestArea = a;
            best = &representation;
        }
    }
    if (best)
        return *best;
    for (const QImage &representation : representations) {
        if (representation.size() == imageSize)
            return representation;
    }
    return representations.isEmpty() ? QImage() : representations.first();
}

QImage monochromeImage(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *pixel = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = pixel[x];
            const int level = int(std::rint(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)));
            pixel[x] = qRgba(level, level, level, qAlpha(p));
        }
    }
    return grey;
}

QImage flipImage(const QImage &image)
{
    return image.mirrored(false, true);
}

QImage smoothScaledImageWithSize(const QList<QImage> &representations, const QSize &imageSize, const QSize &size)
{
    const QImage source = kw_bestRepForSize(representations, imageSize, size);
    if (source.isNull() || size.isEmpty())
        return {};
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage smoothScaledImageWithSize(const QImage &image, const QSize &size)
{
    return smoothScaledImageWithSize(QList<QImage>{image}, image.size(), size);
}

QImage gradientColorizeImageWithColor(const QImage &image, const QColor &color, qreal angle)
{
    const QColor hsv = color.toHsv();
    const qreal hue = hsv.hsvHueF(), saturation = hsv.hsvSaturationF(), brightness = hsv.valueF();
    const qreal alpha = hsv.alphaF();
    const QColor start = QColor::fromHsvF(hue, std::max(saturation - 0.24, 0.0), std::min(brightness + 0.3, 1.0), alpha);
    const QColor end = QColor::fromHsvF(hue, saturation > 0.04 ? std::min(saturation + 0.2, 1.0) : 0.0,
                                        std::max(brightness - 0.045, 0.0), alpha);
    return paintedOverOpaqueParts(image, [&](QPainter &painter, const QRectF &rect) {
        fillGradientInRect(painter, rect, 0, start, end, angle);
    });
}
