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
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(outline.detail, outline.detail);
        painter.translate(-outline.origin);
        painter.fillPath(outline.path, Qt::black);
        if (outline.frame)
            painter.strokePath(outline.path, *outline.frame);
    }
    m_outline = outline;
    m_silhouette = silhouette;
    return m_silhouette;
}
