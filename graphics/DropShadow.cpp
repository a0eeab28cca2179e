#include "graphics/DropShadow.h"

#include "graphics/BoxBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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
    const QMargins room = padding(ratio);
    const auto pixels = [ratio](int units) { return int(std::lround(units * ratio)); };
    const QPoint at = QPoint(pixels(room.left()), pixels(room.top())) + offsetInPixels(ratio);

    const QImage alpha = picture.convertToFormat(QImage::Format_Alpha8);
    QImage mask(picture.width() + pixels(room.left()) + pixels(room.right()),
                picture.height() + pixels(room.top()) + pixels(room.bottom()), QImage::Format_Alpha8);
    if (mask.isNull())
        return {};
    mask.fill(0);
    for (int y = 0; y < alpha.height(); ++y)
        std::memcpy(mask.scanLine(at.y() + y) + at.x(), alpha.constScanLine(y), size_t(alpha.width()));
    BoxBlur(m_blurRadius * ratio).blurAlphaMask(mask);

    // One colour per coverage level: a byte a pixel, a quarter of what a
    // full colour picture takes to keep, pack or draw.
    QList<QRgb> tint(256);
    const QColor c = m_color.toRgb();
    for (int level = 0; level < 256; ++level)
        tint[level] = qRgba(c.red(), c.green(), c.blue(), int(std::lround(c.alpha() * level / 255.0)));
    QImage shadow(mask.size(), QImage::Format_Indexed8);
    shadow.setColorTable(tint);
    for (int y = 0; y < mask.height(); ++y)
        std::memcpy(shadow.scanLine(y), mask.constScanLine(y), size_t(mask.width()));
    shadow.setDevicePixelRatio(ratio);
    recent.kept[recent.next] = {picture, *this, shadow};
    recent.next = (recent.next + 1) % recent.kept.size();
    return shadow;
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

QImage KeptDropShadow::castBy(const DropShadow &shadow, const QImage &silhouette)
{
    if (m_shadow != shadow || !castFromSamePixels(m_silhouette, silhouette)) {
        m_cast = shadow.castBy(silhouette);
        m_shadow = shadow;
        m_silhouette = silhouette;
    }
    return m_cast;
}
