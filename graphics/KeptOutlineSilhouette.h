#pragma once

#include "graphics/DropShadow.h"

#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QSize>

#include <optional>

// The coverage of a filled outline and its frame, as an 8-bit alpha mask
// `pixels` wide and high at `detail` pixels a unit, the outline's point
// `origin` at its top-left. Each page of a PDF paints every element again,
// most of them where they were: the mask painted last is given again while
// what it is painted from stays the same, so the shadow kept from it
// (KeptDropShadow) is found at once, without painting or comparing pixels.
class KeptOutlineSilhouette
{
public:
    struct Outline
    {
        QPainterPath path;
        // The pen the frame is stroked with on the path; none without a frame.
        std::optional<QPen> frame;
        QPoint origin;
        QSize pixels;
        qreal detail = 1;

        bool operator==(const Outline &other) const = default;
    };

    // Null where no mask of that size can be made.
    QImage silhouetteOf(const Outline &outline);
    // The shadow the mask of `outline` at one pixel a unit casts, as
    // DropShadow::castBy casts it, with the outline painted straight into
    // the shadow's own mask: no mask of the outline alone. Given again while
    // the outline and the shadow stay the same.
    QImage shadowOf(const Outline &outline, const DropShadow &shadow);

private:
    static void paint(QPainter &painter, const Outline &outline);

    std::optional<Outline> m_outline;
    QImage m_silhouette;
    std::optional<std::pair<Outline, DropShadow>> m_shadowCastFrom;
    QImage m_shadow;
};
