#include "elements/drawing/CacheLayerBox.h"

#include <algorithm>
#include <cmath>

namespace {

// Damaged documents can hold any thickness; the margin stays within what a
// layer can hold. (A shadow holds its own numbers within bounds.)
constexpr qreal MaxFrameThickness = 1000;

int evenMargin(qreal shadowReach, qreal frameThickness)
{
    const qreal frame = std::isfinite(frameThickness) ? std::clamp(frameThickness, qreal(0), MaxFrameThickness) : 0;
    const int margin = int(std::ceil(shadowReach)) + 2 + int(std::ceil(frame));
    return margin % 2 == 0 ? margin : margin + 1;
}

} // namespace

CacheLayerBox::CacheLayerBox(const QRectF &visBounds, const std::optional<DropShadow> &shadow, qreal frameThickness)
    : m_visBounds(visBounds)
{
    const qreal blur = shadow ? 2 * shadow->blurRadius() : 0;
    const qreal xReach = shadow ? 2 * std::abs(shadow->offset().x()) + blur : 0;
    const qreal yReach = shadow ? 2 * std::abs(shadow->offset().y()) + blur : 0;
    m_padding = QSize(evenMargin(xReach, frameThickness), evenMargin(yReach, frameThickness));
    m_size = QSize(int(std::ceil(visBounds.width() + m_padding.width())),
                   int(std::ceil(visBounds.height() + m_padding.height())));
}

QPoint CacheLayerBox::origin(const QRectF &visBounds, const QSize &layerSize)
{
    return QPoint(int(std::floor(visBounds.x() - (layerSize.width() - visBounds.width()) / 2)),
                  int(std::floor(visBounds.y() - (layerSize.height() - visBounds.height()) / 2)));
}
