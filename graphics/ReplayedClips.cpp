#include "graphics/ReplayedClips.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

ReplayedClips::ReplayedClips(QPainter &painter)
    : m_painter(painter)
    , m_savesClips(painter.paintEngine() && painter.paintEngine()->isExtended())
    , m_hasBase(painter.hasClipping())
{
    if (m_hasBase && !m_savesClips)
        m_base = Clip{painter.transform(), painter.clipPath()};
}

ReplayedClips::~ReplayedClips()
{
    for (; m_savedStates > 0; --m_savedStates)
        m_painter.restore();
}

void ReplayedClips::clip(const QRegion &region, Qt::ClipOperation operation)
{
    add(Clip{m_painter.transform(), region}, operation);
}

void ReplayedClips::clip(const QPainterPath &path, Qt::ClipOperation operation)
{
    add(Clip{m_painter.transform(), path}, operation);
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

// What a replay sets on the painter besides its clips, carried over the
// restores that take the painter back to a clip it had.
class DrawingState
{
public:
    explicit DrawingState(const QPainter &painter)
        : m_pen(painter.pen())
        , m_brush(painter.brush())
        , m_brushOrigin(painter.brushOrigin())
        , m_font(painter.font())
        , m_background(painter.background())
        , m_backgroundMode(painter.backgroundMode())
        , m_transform(painter.transform())
        , m_hints(painter.renderHints())
        , m_compositionMode(painter.compositionMode())
        , m_opacity(painter.opacity())
    {
    }

    void setOn(QPainter &painter) const
    {
        painter.setPen(m_pen);
        painter.setBrush(m_brush);
        painter.setBrushOrigin(m_brushOrigin);
        painter.setFont(m_font);
        painter.setBackground(m_background);
        painter.setBackgroundMode(m_backgroundMode);
        painter.setTransform(m_transform);
        painter.setRenderHints(painter.renderHints() & ~m_hints, false);
        painter.setRenderHints(m_hints);
        painter.setCompositionMode(m_compositionMode);
        painter.setOpacity(m_opacity);
    }

private:
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    QFont m_font;
    QBrush m_background;
    Qt::BGMode m_backgroundMode;
    QTransform m_transform;
    QPainter::RenderHints m_hints;
    QPainter::CompositionMode m_compositionMode;
    qreal m_opacity;
};

} // namespace

void ReplayedClips::apply()
{
    if (!m_changed)
        return;
    m_changed = false;
    std::vector<Clip> clips = inEffect();
    if (clips == m_applied)
        return;
    const std::size_t kept =
        std::size_t(std::mismatch(m_applied.begin(), m_applied.end(), clips.begin(), clips.end()).first -
                    m_applied.begin());
    if (m_savesClips)
        narrowBySaving(clips, kept);
    else
        narrowByClipping(clips, kept);
    m_applied = std::move(clips);
}

void ReplayedClips::narrowBySaving(const std::vector<Clip> &clips, std::size_t kept)
{
    if (kept < m_savedStates) {
        const DrawingState drawing(m_painter);
        for (; m_savedStates > kept; --m_savedStates)
            m_painter.restore();
        drawing.setOn(m_painter);
    }
    for (std::size_t index = kept; index < clips.size(); ++index) {
        m_painter.save();
        ++m_savedStates;
        give(m_painter, clips[index], operationOf(index));
    }
}

void ReplayedClips::narrowByClipping(const std::vector<Clip> &clips, std::size_t kept)
{
    // Clips added to those the painter has narrow them further; any other
    // change starts again from the painter's own clip.
    const BrushSetAside noBrush(m_painter);
    std::size_t first = kept;
    if (kept < m_applied.size()) {
        first = 0;
        if (m_base)
            give(m_painter, *m_base, Qt::ReplaceClip);
        else if (clips.empty())
            m_painter.setClipping(false);
    }
    for (std::size_t index = first; index < clips.size(); ++index)
        give(m_painter, clips[index], operationOf(index));
}

Qt::ClipOperation ReplayedClips::operationOf(std::size_t index) const
{
    return index == 0 && !m_hasBase ? Qt::ReplaceClip : Qt::IntersectClip;
}

void ReplayedClips::give(QPainter &painter, const Clip &clip, Qt::ClipOperation operation)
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
