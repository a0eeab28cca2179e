/*
 * Gathers silhouettes while a grid is drawn and does the casting in the destructor, so the target
 * must already be ready for the shadows when the object goes. Silhouettes are grouped by equal
 * shadow. A group made of paths alone is compared with the casts kept from an earlier drawing and
 * blurred only when none matches. A group that has a layer casts from that layer.
 */
#include "grids/CellGridEventShadows.h"

#include "graphics/ScopedPainterState.h"
#include "graphics/ShapePaths.h"

#include <QPainter>

#include <algorithm>

CellGridEventShadows::CellGridEventShadows(QPainter &target, const QRectF &area, KeptEventShadows &kept)
    : m_target(target)
    , m_area(area)
    , m_kept(kept)
{
}

// The target and the kept shadows are references used here, so both must outlive this object.
CellGridEventShadows::~CellGridEventShadows()
{
    std::vector<std::pair<KeptEventShadows::Source, ShadowLayer::Cast>> cast;
    if (!m_shadows.empty()) {
        // Layers are reset inside this scope too, so that their shadows fall under the same clip,
        // which goes again at its end.
        const ScopedPainterState state(m_target);
        // A clip of many outlines costs as much to make as the shadows to cast.
        if (!m_whereShadowsFall.isEmpty())
            m_target.setClipPath(m_whereShadowsFall, Qt::IntersectClip);
        for (Shadow &each : m_shadows) {
            if (each.layer) {
                // Each layer casts its shadow as it goes.
                each.layer.reset();
                continue;
            }
            KeptEventShadows::Source source{
                ShadowLayer::settingFor(m_target, m_area, each.shadow, ShadowLayer::Casting::ShadowOnly),
                std::move(each.silhouettes)};
            // The cast is copied into the new list before keepOnly() takes that list. Groups with
            // a layer add nothing to it, as painted silhouettes leave no paths to compare.
            if (const ShadowLayer::Cast *kept = m_kept.castFrom(source)) {
                kept->drawOn(m_target);
                cast.emplace_back(std::move(source), *kept);
                continue;
            }
            ShadowLayer layer(m_target, m_area, each.shadow, ShadowLayer::Casting::ShadowOnly);
            for (const QPainterPath &silhouette : source.silhouettes)
                paintSilhouette(layer, silhouette);
            cast.emplace_back(std::move(source), layer.castShadowOnly());
        }
    }
    // Reached without any shadows too, with an empty list.
    m_kept.keepOnly(std::move(cast));
}

void CellGridEventShadows::cast(const DropShadow &shadow, const QPainterPath &silhouette)
{
    Shadow &kind = shadowFor(shadow);
    if (kind.layer)
        paintSilhouette(*kind.layer, silhouette);
    else
        kind.silhouettes.append(silhouette);
}

void CellGridEventShadows::cast(const DropShadow &shadow, const std::function<void(QPainter &)> &paintSilhouette)
{
    paintInto(layerFor(shadowFor(shadow)), paintSilhouette);
}

void CellGridEventShadows::keepOff(const QPainterPath &outline)
{
    // An empty path doubles as the sign that no outline has come yet, and the destructor then sets
    // no clip.
    if (m_whereShadowsFall.isEmpty())
        m_whereShadowsFall = outsideOfOutlinesPath();
    m_whereShadowsFall.addPath(outline);
}

CellGridEventShadows::Shadow &CellGridEventShadows::shadowFor(const DropShadow &shadow)
{
    const auto kept = std::find_if(m_shadows.begin(), m_shadows.end(),
                                   [&shadow](const Shadow &each) { return each.shadow == shadow; });
    if (kept != m_shadows.end())
        return *kept;
    // The reference holds only until another shadow is added, since the vector may move its
    // elements.
    return m_shadows.emplace_back(Shadow{shadow, {}, nullptr});
}

ShadowLayer &CellGridEventShadows::layerFor(Shadow &shadow)
{
    if (!shadow.layer) {
        shadow.layer = std::make_unique<ShadowLayer>(m_target, m_area, shadow.shadow, ShadowLayer::Casting::ShadowOnly);
        // Paths that came earlier move into the new layer and the list is left empty, so no
        // silhouette is held twice.
        for (const QPainterPath &silhouette : std::exchange(shadow.silhouettes, {}))
            paintSilhouette(*shadow.layer, silhouette);
    }
    return *shadow.layer;
}

void CellGridEventShadows::paintSilhouette(ShadowLayer &layer, const QPainterPath &silhouette)
{
    paintInto(layer, [&silhouette](QPainter &painter) { painter.fillPath(silhouette, Qt::black); });
}

void CellGridEventShadows::paintInto(ShadowLayer &layer, const std::function<void(QPainter &)> &paintSilhouette)
{
    QPainter &painter = layer.painter();
    // Whatever the callback changes on the layer's painter is undone before the next silhouette.
    const ScopedPainterState state(painter);
    // Smoothed edges would cost Qt's antialiasing rasterizer, and their many
    // spans a hand-off to its thread pool for each event.
    painter.setRenderHint(QPainter::Antialiasing, !layer.blurHidesSteps());
    paintSilhouette(painter);
}
