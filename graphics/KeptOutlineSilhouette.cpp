/*
 * Paints an outline and its frame into an alpha mask, or straight into a shadow, and keeps the
 * last result of each. The two are kept apart, each with what it was painted from, so asking for
 * one never drops the other.
 */
#include "graphics/KeptOutlineSilhouette.h"

#include "platform/text/PageResolution.h"

#include <QPainter>

QImage KeptOutlineSilhouette::silhouetteOf(const Outline &outline)
{
    if (m_outline == outline)
        return m_silhouette;
    QImage silhouette(outline.pixels, QImage::Format_Alpha8);
    if (!silhouette.isNull()) {
        setPageResolution(silhouette);
        // Clear as a value, not painted clear as a colour.
        silhouette.fill(0);
        QPainter painter(&silhouette);
        paint(painter, outline);
    }
    // A null mask is kept too, so a size that could not be made is not tried again for the same
    // outline.
    m_outline = outline;
    m_silhouette = silhouette;
    return m_silhouette;
}

QImage KeptOutlineSilhouette::shadowOf(const Outline &outline, const DropShadow &shadow)
{
    if (m_shadowCastFrom && m_shadowCastFrom->first == outline && m_shadowCastFrom->second == shadow)
        return m_shadow;
    // At page resolution, as a mask of the outline alone is painted.
    m_shadow = shadow.castPainted(outline.pixels, 1, [&outline](QPainter &painter) { paint(painter, outline); });
    m_shadowCastFrom = std::pair(outline, shadow);
    return m_shadow;
}

void KeptOutlineSilhouette::paint(QPainter &painter, const Outline &outline)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(outline.detail, outline.detail);
    // Applied to points before the scale: at detail 2 and origin (10, 5), the point (12, 5) lands
    // on pixel (4, 0).
    painter.translate(-outline.origin);
    painter.fillPath(outline.path, Qt::black);
    if (outline.frame)
        painter.strokePath(outline.path, *outline.frame);
}
