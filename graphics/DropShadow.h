#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>
#include <utility>

// The soft shadow a picture casts: its alpha mask blurred (at the same cost
// for any blur), tinted with the shadow colour and moved by the offset.
// Offset and blur are in the picture's logical units, on its own axes (y
// grows down); the blur radius is how far the soft edge reaches.
class DropShadow
{
public:
    // Values beyond these come only from damaged documents; they are held
    // here so no one asks for a picture of giant size.
    static constexpr qreal MaxBlurRadius = 250;
    static constexpr qreal MaxOffset = 1000;

    DropShadow(const QPointF &offset, qreal blurRadius, const QColor &color);

    QPointF offset() const { return m_offset; }
    qreal blurRadius() const { return m_blurRadius; }
    QColor color() const { return m_color; }

    bool operator==(const DropShadow &other) const = default;

    // The same shadow for a drawing scaled by `factor` (a zoom).
    DropShadow scaled(qreal factor) const;

    // The room, in whole logical units, a picture needs on each side for its
    // whole shadow, at the picture's device pixel ratio.
    QMargins padding(qreal devicePixelRatio = 1) const;

    // The shadow alone, on a picture grown by `padding()` on each side: its
    // top-left lies (-padding.left, -padding.top) from the picture's.
    QImage castBy(const QImage &picture) const;
    // The same for a picture of `pixels` at `devicePixelRatio` that
    // `paintCoverage` paints (in the picture's own pixels, cut to them)
    // straight into the shadow's mask: no picture of its own to paint,
    // copy and free.
    QImage castPainted(const QSize &pixels, qreal devicePixelRatio,
                       const std::function<void(QPainter &)> &paintCoverage) const;
    // The same in two steps, for coverage painted over time: a clear mask a
    // picture of `pixels` casts its shadow in, and where the picture's
    // top-left goes in it; then, once painted, the shadow of its coverage,
    // blurred and tinted in place.
    std::pair<QImage, QPoint> clearMaskFor(const QSize &pixels, qreal devicePixelRatio) const;
    QImage shadowOfMask(QImage mask, qreal devicePixelRatio) const;

    // For output that scales pictures itself, smoothly (a PDF): the fewest
    // pixels per logical unit at which the shadow's soft edge looks as it
    // does at one pixel a unit, at most one.
    qreal blurLimitedDetail() const;

    struct Placed
    {
        QImage image;
        // Where the image goes, in logical units from the coverage's top-left.
        QRectF rect;
    };
    // The shadow of `coverage` (its alpha: an 8-bit mask, or premultiplied
    // colour pixels, painted at `detail` pixels a unit), blurred at that
    // detail, cut to the pixels it covers and placed by a rectangle, so the
    // offset need not fall on whole pixels.
    // The image is in the format a PDF packs pictures from, so it goes in
    // unconverted. Null where nothing casts a shadow.
    Placed castAtDetail(const QImage &coverage, qreal detail) const;

    // The shadow and then the picture over it, the picture's top-left at `topLeft`.
    void draw(QPainter &painter, const QPointF &topLeft, const QImage &picture) const;
    // The shadow alone, where `draw` puts it.
    void drawShadow(QPainter &painter, const QPointF &topLeft, const QImage &picture) const;

private:
    QPoint offsetInPixels(qreal devicePixelRatio) const;

    QPointF m_offset;
    qreal m_blurRadius = 0;
    QColor m_color;
};

// Puts `shadow`, as DropShadow::castBy gives it (coverage levels through a
// colour table), onto `picture` at `topLeft` where the picture is clear: the
// pixels drawing it there gives, written straight, except inside
// `paintedOver`, which something opaque will cover and which stays clear.
// Qt blends a picture with a colour table through its generic path, which
// hands the rows of a tall one to its thread pool. False, having done
// nothing, for pictures of other formats or densities.
bool placeShadowOnClearPicture(QImage &picture, const QPoint &topLeft, const QImage &shadow,
                               const QRect &paintedOver = QRect());

// The shadow one source (an element's layer) last cast, given again while
// the silhouette and the shadow are the same: the very same picture, so output
// that keeps each picture once (a PDF of many pages) keeps it once, and other
// shadows cast meanwhile never push it out.
class KeptDropShadow
{
public:
    QImage castBy(const DropShadow &shadow, const QImage &silhouette);
    // The same for a silhouette painted at `detail` pixels a unit.
    DropShadow::Placed castAtDetail(const DropShadow &shadow, const QImage &silhouette, qreal detail);

private:
    // Whether the kept shadow was cast from these, at this detail (none for
    // a shadow at the silhouette's own pixels); if not, they are kept.
    bool keeps(const DropShadow &shadow, const QImage &silhouette, std::optional<qreal> detail);

    std::optional<DropShadow> m_shadow;
    QImage m_silhouette;
    std::optional<qreal> m_detail;
    DropShadow::Placed m_cast;
};
