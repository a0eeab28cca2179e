#include "grids/CellGridEventShadows.h"

#include "graphics/ScopedPainterState.h"
#include "graphics/ShapePaths.h"

#include <QPainter>

CellGridEventShadows::CellGridEventShadows(QPainter &target, const QRectF &area)
    : m_target(target)
    , m_area(area)
{
}

CellGridEventShadows::~CellGridEventShadows()
{
    if (m_layers.empty())
        return;
    const ScopedPainterState state(m_target);
    // A clip of many outlines costs as much to make as the shadows to cast.
    if (!m_whereShadowsFall.isEmpty())
        m_target.setClipPath(m_whereShadowsFall, Qt::IntersectClip);
    // Each layer casts its shadow as it goes.
    m_layers.clear();
}

void CellGridEventShadows::cast(const DropShadow &shadow, const std::function<void(QPainter &)> &paintSilhouette)
{
    auto layer = std::find_if(m_layers.begin(), m_layers.end(),
                              [&shadow](const auto &kept) { return kept.first == shadow; });
    if (layer == m_layers.end()) {
        m_layers.emplace_back(shadow, std::make_unique<ShadowLayer>(m_target, m_area, shadow,
                                                                    ShadowLayer::Casting::ShadowOnly));
        layer = std::prev(m_layers.end());
    }
    QPainter &painter = layer->second->painter();
    const ScopedPainterState state(painter);
    // Smoothed edges would cost Qt's antialiasing rasterizer, and their many
    // spans a hand-off to its thread pool for each event.
    painter.setRenderHint(QPainter::Antialiasing, !layer->second->blurHidesSteps());
    paintSilhouette(painter);
}

void CellGridEventShadows::keepOff(const QPainterPath &outline)
{
    if (m_whereShadowsFall.isEmpty())
        m_whereShadowsFall = outsideOfOutlinesPath();
    m_whereShadowsFall.addPath(outline);
}
