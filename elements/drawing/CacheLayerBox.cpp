#include "elements/drawing/CacheLayerBox.h"

#include <algorithm>
#include <cmath>

namespace {

// Damaged documents can hold any number; a margin stays within what a layer
// can hold.
constexpr qreal MaxMargin = 10000;

int evenMargin(qreal shadowReach, qreal frameThickness)
{
    const qreal bounded = std::isfinite(shadowReach) ? std::min(shadowReach, MaxMargin) : 0;
    const qreal frame = std::isfinite(frameThickness) ? std::clamp(frameThickness, qreal(0), MaxMargin) : 0;
    int margin = int(std::ceil(bounded)) + 2 + int(std::ceil(frame));
    return margin % 2 == 0 ? margin : margin + 1;
}

} // namespace

CacheLayerBox::CacheLayerBox(const QRectF &visBounds, const Shadow &shadow, qreal frameThickness)
    : m_visBounds(visBounds)
{
    const qreal blur = 2 * std::abs(shadow.blur);
    const qreal xReach = shadow.enabled ? 2 * std::abs(shadow.xOffset) + blur : 0;
    const qreal yReach = shadow.enabled ? 2 * std::abs(shadow.yOffset) + blur : 0;
    m_padding = QSize(evenMargin(xReach, frameThickness), evenMargin(yReach, frameThickness));
    m_size = QSize(int(std::ceil(visBounds.width() + m_padding.width())),
                   int(std::ceil(visBounds.height() + m_padding.height())));
}

QPoint CacheLayerBox::origin(const QRectF &visBounds, const QSize &layerSize)
{
    return QPoint(int(std::floor(visBounds.x() - (layerSize.width() - visBounds.width()) / 2)),
                  int(std::floor(visBounds.y() - (layerSize.height() - visBounds.height()) / 2)));
}
