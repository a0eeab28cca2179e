#pragma once

#include "graphics/DropShadow.h"

#include <QPoint>
#include <QRectF>
#include <QSize>

#include <optional>

// The room an element's cached layers take: its visible bounds with a margin
// for the drop shadow (twice the offset and the blur on each axis, plus 2)
// and for the frame (its thickness rounded up), each margin made even, the
// whole rounded up to whole points.
//
// The layer's origin lies on whole page points, where the bounds are centred
// as nearly as whole points allow: drawn at that origin, a layer made at
// actual size covers the page's pixels one for one, as the element drawn
// directly would.
class CacheLayerBox
{
public:
    // Without a shadow, only the frame's margin and 2 more.
    CacheLayerBox(const QRectF &visBounds, const std::optional<DropShadow> &shadow, qreal frameThickness);

    // The margins, the shadow's and the frame's together.
    int horizontalPadding() const { return m_padding.width(); }
    int verticalPadding() const { return m_padding.height(); }
    // Whole points.
    QSize size() const { return m_size; }
    // Where the layer's top-left corner lies on the page for the given bounds
    // (the element may have moved since the layer was made).
    static QPoint origin(const QRectF &visBounds, const QSize &layerSize);
    QPoint origin() const { return origin(m_visBounds, m_size); }

private:
    QRectF m_visBounds;
    QSize m_padding;
    QSize m_size;
};
