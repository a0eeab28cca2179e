#include "graphics/DropShadow.h"

#include "graphics/BoxBlur.h"
#include "graphics/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

qreal bounded(qreal value, qreal limit)
{
    return std::isfinite(value) ? std::clamp(value, -limit, limit) : 0;
}

bool castFromSamePixels(const QImage &kept, const QImage &picture)
{
    return !kept.isNull() && kept.devicePixelRatio() == picture.devicePixelRatio() && kept == picture;
}

int wholeUnits(int pixels, qreal devicePixelRatio)
{
    return int(std::ceil(pixels / devicePixelRatio));
}

// The smallest rectangle holding every pixel of the mask that is not clear.
QRect coveredPixelsOf(const QImage &mask)
{
    int top = -1;
    int bottom = -1;
    int left = mask.width();
    int right = -1;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar *row = mask.constScanLine(y);
        const uchar *end = row + mask.width();
        const uchar *first = std::find_if(row, end, [](uchar level) { return level != 0; });
        if (first == end)
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                       [](uchar level) { return level != 0; });
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, int(first - row));
        right = std::max(right, int(last.base() - row) - 1);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Each coverage level's colour: the shadow's, as opaque as its share of it.
QList<QRgb> tintOf(const QColor &color)
{
    QList<QRgb> tint(256);
    const QColor c = color.toRgb();
    for (int level = 0; level < 256; ++level)
        tint[level] = qRgba(c.red(), c.green(), c.blue(), int(std::lround(c.alpha() * level / 255.0)));
    return tint;
}

// One colour per coverage level: a byte a pixel, a quarter of what a full
// colour picture takes to keep or draw. The levels stay where the mask has
// them, read through the colour table: no fresh copy of them.
QImage tintedShadowOf(QImage mask, const QColor &color)
{
    if (!mask.reinterpretAsFormat(QImage::Format_Indexed8))
        return {};
    mask.setColorTable(tintOf(color));
    return mask;
}

// The mask's pixels inside `part` in their colours, unpremultiplied: the
// format a PDF packs pictures from, so it takes this one without converting.
QImage coloredShadowOf(const QImage &mask, const QRect &part, const QColor &color)
{
    QImage shadow(part.size(), QImage::Format_ARGB32);
    if (shadow.isNull())
        return {};
    const QList<QRgb> tint = tintOf(color);
    for (int y = 0; y < part.height(); ++y) {
        const uchar *levels = mask.constScanLine(part.top() + y) + part.left();
        auto *pixels = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            pixels[x] = tint[levels[x]];
    }
    return shadow;
}

// Puts `coverage`'s alpha into the mask at `at`; from premultiplied colour
// pixels byte by byte, rather than through a conversion that would hand the
// rows of a large picture to Qt's thread pool.
void copyCoverage(const QImage &coverage, QImage &mask, const QPoint &at)
{
    if (coverage.format() == QImage::Format_ARGB32_Premultiplied) {
        for (int y = 0; y < coverage.height(); ++y) {
            const auto *pixels = reinterpret_cast<const QRgb *>(coverage.constScanLine(y));
            uchar *alpha = mask.scanLine(at.y() + y) + at.x();
            for (int x = 0; x < coverage.width(); ++x)
                alpha[x] = uchar(qAlpha(pixels[x]));
        }
        return;
    }
    const QImage alpha = coverage.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y)
        std::memcpy(mask.scanLine(at.y() + y) + at.x(), alpha.constScanLine(y), size_t(alpha.width()));
}

} // namespace

DropShadow::DropShadow(const QPointF &offset, qreal blurRadius, const QColor &color)
    : m_offset(bounded(offset.x(), MaxOffset), bounded(offset.y(), MaxOffset))
    , m_blurRadius(std::max(bounded(blurRadius, MaxBlurRadius), qreal(0)))
    , m_color(color)
{
}

DropShadow DropShadow::scaled(qreal factor) const
{
    return DropShadow(m_offset * factor, m_blurRadius * factor, m_color);
}

QPoint DropShadow::offsetInPixels(qreal devicePixelRatio) const
{
    return (m_offset * devicePixelRatio).toPoint();
}

QMargins DropShadow::padding(qreal devicePixelRatio) const
{
    const int reach = BoxBlur(m_blurRadius * devicePixelRatio).reach();
    const QPoint offset = offsetInPixels(devicePixelRatio);
    return QMargins(wholeUnits(std::max(0, reach - offset.x()), devicePixelRatio),
                    wholeUnits(std::max(0, reach - offset.y()), devicePixelRatio),
                    wholeUnits(std::max(0, reach + offset.x()), devicePixelRatio),
                    wholeUnits(std::max(0, reach + offset.y()), devicePixelRatio));
}

QImage DropShadow::castBy(const QImage &picture) const
{
    // A page drawn again after a change elsewhere on it casts the same
    // shadows from the same silhouettes (an element's own, its events'): the
    // last few shadows cast are kept with what they were cast from, and given
    // again for equal pixels and shadow.
    struct Cast
    {
        QImage picture;
        std::optional<DropShadow> cast;
        QImage shadow;
    };
    struct RecentCasts
    {
        std::array<Cast, 4> kept;
        size_t next = 0;
    };
    thread_local RecentCasts recent;
    if (picture.isNull())
        return {};
    for (const Cast &cast : recent.kept)
        if (cast.cast == *this && castFromSamePixels(cast.picture, picture))
            return cast.shadow;
    const qreal ratio = picture.devicePixelRatio();
    auto [mask, at] = clearMaskFor(picture.size(), ratio);
    if (mask.isNull())
        return {};
    const QImage alpha = picture.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y)
        std::memcpy(mask.scanLine(at.y() + y) + at.x(), alpha.constScanLine(y), size_t(alpha.width()));
    const QImage shadow = shadowOfMask(std::move(mask), ratio);
    recent.kept[recent.next] = {picture, *this, shadow};
    recent.next = (recent.next + 1) % recent.kept.size();
    return shadow;
}

QImage DropShadow::castPainted(const QSize &pixels, qreal devicePixelRatio,
                               const std::function<void(QPainter &)> &paintCoverage) const
{
    auto [mask, at] = clearMaskFor(pixels, devicePixelRatio);
    if (mask.isNull())
        return {};
    {
        QPainter painter(&mask);
        painter.setClipRect(QRect(at, pixels));
        painter.translate(at);
        paintCoverage(painter);
    }
    return shadowOfMask(std::move(mask), devicePixelRatio);
}

std::pair<QImage, QPoint> DropShadow::clearMaskFor(const QSize &pixels, qreal devicePixelRatio) const
{
    const QMargins room = padding(devicePixelRatio);
    const auto inPixels = [devicePixelRatio](int units) { return int(std::lround(units * devicePixelRatio)); };
    const QPoint at = QPoint(inPixels(room.left()), inPixels(room.top())) + offsetInPixels(devicePixelRatio);
    QImage mask(pixels.width() + inPixels(room.left()) + inPixels(room.right()),
                pixels.height() + inPixels(room.top()) + inPixels(room.bottom()), QImage::Format_Alpha8);
    if (!mask.isNull())
        mask.fill(0);
    return {mask, at};
}

QImage DropShadow::shadowOfMask(QImage mask, qreal devicePixelRatio) const
{
    BoxBlur(m_blurRadius * devicePixelRatio).blurAlphaMask(mask);
    QImage shadow = tintedShadowOf(std::move(mask), m_color);
    shadow.setDevicePixelRatio(devicePixelRatio);
    return shadow;
}

qreal DropShadow::blurLimitedDetail() const
{
    // A pixel as wide as the blur's deviation (half its radius): the soft
    // edge, scaled up smoothly, keeps its shape. Never coarser than two units
    // a pixel, so that thin shapes and the gaps between them still cover
    // their share of the coarse pixels they fall in.
    constexpr qreal coarsest = 0.5;
    const qreal deviation = m_blurRadius / 2;
    return deviation > 1 ? std::max(1 / deviation, coarsest) : 1;
}

DropShadow::Placed DropShadow::castAtDetail(const QImage &coverage, qreal detail) const
{
    if (coverage.isNull() || !(detail > 0))
        return {};
    // As wide a spread as the shadow cast at a pixel a unit has where it is
    // shown: its boxes, its pixels (a box each) and their smooth scaling up
    // (a tent each) together. Here pixels and scaling spread more, so the
    // kernel the less.
    constexpr qreal pixelAndScaling = 1.0 / 12 + 1.0 / 6;
    const qreal unitSpread = BoxBlur(m_blurRadius).variance() + pixelAndScaling;
    const GaussianBlur blur(std::sqrt(std::max(unitSpread * detail * detail - pixelAndScaling, 0.0)));
    const int reach = blur.reach();
    QImage mask(coverage.width() + 2 * reach, coverage.height() + 2 * reach, QImage::Format_Alpha8);
    if (mask.isNull())
        return {};
    mask.fill(0);
    copyCoverage(coverage, mask, QPoint(reach, reach));
    blur.blurAlphaMask(mask);
    // Only what shows: a page's event shadows leave its title and margins
    // clear, and clear pixels would still be packed into the output.
    const QRect shows = coveredPixelsOf(mask);
    if (shows.isEmpty())
        return {};
    const QPointF topLeft = m_offset + QPointF(shows.topLeft() - QPoint(reach, reach)) / detail;
    return {coloredShadowOf(mask, shows, m_color), QRectF(topLeft, QSizeF(shows.size()) / detail)};
}

void DropShadow::draw(QPainter &painter, const QPointF &topLeft, const QImage &picture) const
{
    drawShadow(painter, topLeft, picture);
    painter.drawImage(topLeft, picture);
}

void DropShadow::drawShadow(QPainter &painter, const QPointF &topLeft, const QImage &picture) const
{
    const QMargins room = padding(picture.devicePixelRatio());
    painter.drawImage(topLeft - QPointF(room.left(), room.top()), castBy(picture));
}

bool placeShadowOnClearPicture(QImage &picture, const QPoint &topLeft, const QImage &shadow, const QRect &paintedOver)
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied || shadow.format() != QImage::Format_Indexed8
        || picture.devicePixelRatio() != shadow.devicePixelRatio())
        return false;
    const QList<QRgb> table = shadow.colorTable();
    std::array<QRgb, 256> premultiplied{};
    for (qsizetype level = 0; level < std::min<qsizetype>(table.size(), 256); ++level)
        premultiplied[size_t(level)] = qPremultiply(table[level]);
    const QRect placed = QRect(topLeft, shadow.size()).intersected(picture.rect());
    const QRect skipped = paintedOver.intersected(placed);
    const auto place = [&](int y, int left, int right) {
        const uchar *levels = shadow.constScanLine(y - topLeft.y()) + (left - topLeft.x());
        auto *pixels = reinterpret_cast<QRgb *>(picture.scanLine(y)) + left;
        for (int x = 0; x < right - left + 1; ++x)
            pixels[x] = premultiplied[levels[x]];
    };
    for (int y = placed.top(); y <= placed.bottom(); ++y) {
        if (skipped.isEmpty() || y < skipped.top() || y > skipped.bottom()) {
            place(y, placed.left(), placed.right());
            continue;
        }
        place(y, placed.left(), skipped.left() - 1);
        place(y, skipped.right() + 1, placed.right());
    }
    return true;
}

bool KeptDropShadow::keeps(const DropShadow &shadow, const QImage &silhouette, std::optional<qreal> detail)
{
    if (m_shadow == shadow && m_detail == detail && castFromSamePixels(m_silhouette, silhouette))
        return true;
    m_shadow = shadow;
    m_silhouette = silhouette;
    m_detail = detail;
    return false;
}

QImage KeptDropShadow::castBy(const DropShadow &shadow, const QImage &silhouette)
{
    if (!keeps(shadow, silhouette, std::nullopt))
        m_cast = {shadow.castBy(silhouette), {}};
    return m_cast.image;
}

DropShadow::Placed KeptDropShadow::castAtDetail(const DropShadow &shadow, const QImage &silhouette, qreal detail)
{
    if (!keeps(shadow, silhouette, detail))
        m_cast = shadow.castAtDetail(silhouette, detail);
    return m_cast;
}
