#include "graphics/ReplayedClips.h"

#include <QPainter>

#include <algorithm>

ReplayedClips::ReplayedClips(const QPainter &painter)
{
    if (painter.hasClipping())
        m_base = Clip{painter.transform(), painter.clipPath()};
}

void ReplayedClips::clip(const QPainter &painter, const QRegion &region, Qt::ClipOperation operation)
{
    add(Clip{painter.transform(), region}, operation);
}

void ReplayedClips::clip(const QPainter &painter, const QPainterPath &path, Qt::ClipOperation operation)
{
    add(Clip{painter.transform(), path}, operation);
}

void ReplayedClips::add(Clip clip, Qt::ClipOperation operation)
{
    m_changed = true;
    switch (operation) {
    case Qt::NoClip:
        m_recorded.clear();
        return;
    case Qt::ReplaceClip:
        m_recorded.clear();
        break;
    case Qt::IntersectClip:
        break;
    }
    // Setting a clip switches clipping on, as it does on a painter.
    m_enabled = true;
    m_recorded.push_back(std::move(clip));
}

void ReplayedClips::setEnabled(bool enabled)
{
    m_changed = true;
    m_enabled = enabled;
}

std::vector<ReplayedClips::Clip> ReplayedClips::inEffect() const
{
    return m_enabled ? m_recorded : std::vector<Clip>();
}

namespace {

// A PDF writes the pen and brush again after each clip it is given, and
// makes a new pattern for a gradient each time: clips are set with no brush,
// which the drawing then gets back, written once.
class BrushSetAside
{
public:
    explicit BrushSetAside(QPainter &painter)
        : m_painter(painter)
        , m_brush(painter.brush())
    {
        m_painter.setBrush(Qt::NoBrush);
    }
    ~BrushSetAside() { m_painter.setBrush(m_brush); }
    Q_DISABLE_COPY_MOVE(BrushSetAside)

private:
    QPainter &m_painter;
    QBrush m_brush;
};

} // namespace

void ReplayedClips::applyTo(QPainter &painter)
{
    if (!m_changed)
        return;
    m_changed = false;
    std::vector<Clip> clips = inEffect();
    if (clips == m_applied)
        return;
    // Clips added to those the painter has narrow them further; any other
    // change starts again from the painter's own clip.
    const bool narrowed = clips.size() > m_applied.size()
                          && std::equal(m_applied.begin(), m_applied.end(), clips.begin());
    const BrushSetAside noBrush(painter);
    std::size_t first = m_applied.size();
    if (!narrowed) {
        first = 0;
        if (m_base)
            apply(painter, *m_base, Qt::ReplaceClip);
        else if (clips.empty())
            painter.setClipping(false);
    }
    for (std::size_t index = first; index < clips.size(); ++index)
        apply(painter, clips[index], index == 0 && !m_base ? Qt::ReplaceClip : Qt::IntersectClip);
    m_applied = std::move(clips);
}

void ReplayedClips::apply(QPainter &painter, const Clip &clip, Qt::ClipOperation operation)
{
    const QTransform current = painter.transform();
    if (const QPainterPath *path = std::get_if<QPainterPath>(&clip.shape)) {
        // Set in the painter's coordinates as they are: on a PDF, a change of
        // transform there and back writes the pen and brush (a gradient's
        // pattern) over again.
        bool invertible = false;
        const QTransform toCurrent = clip.transform * current.inverted(&invertible);
        if (invertible) {
            painter.setClipPath(clip.transform == current ? *path : toCurrent.map(*path), operation);
            return;
        }
    }
    painter.setTransform(clip.transform);
    if (const QRegion *region = std::get_if<QRegion>(&clip.shape))
        painter.setClipRegion(*region, operation);
    else
        painter.setClipPath(std::get<QPainterPath>(clip.shape), operation);
    painter.setTransform(current);
}
