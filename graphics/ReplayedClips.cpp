#include "graphics/ReplayedClips.h"

#include <QPainter>

ReplayedClips::ReplayedClips(const QPainter &painter)
{
    if (painter.hasClipping())
        m_base = Clip{painter.transform(), painter.clipPath()};
}

void ReplayedClips::clip(QPainter &painter, const QRegion &region, Qt::ClipOperation operation)
{
    add(painter, Clip{painter.transform(), region}, operation);
}

void ReplayedClips::clip(QPainter &painter, const QPainterPath &path, Qt::ClipOperation operation)
{
    add(painter, Clip{painter.transform(), path}, operation);
}

void ReplayedClips::add(QPainter &painter, Clip clip, Qt::ClipOperation operation)
{
    if (!m_base) {
        apply(painter, clip, operation);
        return;
    }
    switch (operation) {
    case Qt::NoClip:
        m_recorded.clear();
        clipToBase(painter);
        return;
    case Qt::ReplaceClip:
        m_recorded.clear();
        clipToBase(painter);
        break;
    case Qt::IntersectClip:
        break;
    }
    // Setting a clip switches clipping on, as it does on a painter.
    m_enabled = true;
    apply(painter, clip, Qt::IntersectClip);
    m_recorded.push_back(std::move(clip));
}

void ReplayedClips::setEnabled(QPainter &painter, bool enabled)
{
    if (!m_base) {
        painter.setClipping(enabled);
        return;
    }
    m_enabled = enabled;
    clipToBase(painter);
    if (m_enabled)
        for (const Clip &clip : m_recorded)
            apply(painter, clip, Qt::IntersectClip);
}

void ReplayedClips::apply(QPainter &painter, const Clip &clip, Qt::ClipOperation operation)
{
    const QTransform current = painter.transform();
    painter.setTransform(clip.transform);
    if (const QRegion *region = std::get_if<QRegion>(&clip.shape))
        painter.setClipRegion(*region, operation);
    else
        painter.setClipPath(std::get<QPainterPath>(clip.shape), operation);
    painter.setTransform(current);
}

void ReplayedClips::clipToBase(QPainter &painter) const
{
    apply(painter, *m_base, Qt::ReplaceClip);
}
