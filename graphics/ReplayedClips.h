#pragma once

#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <optional>
#include <variant>
#include <vector>

class QPainter;

// The clips a recording sets as it is replayed, kept inside the clip the
// painter had when the replay began: a recording made on its own sets its
// clips afresh, and would otherwise draw over what the painter's own clip
// (a printed sheet's edge) leaves out. Without a clip of the painter's own,
// each clip is set as recorded.
class ReplayedClips
{
public:
    explicit ReplayedClips(const QPainter &painter);

    // As QPainter::setClipRegion and setClipPath, in the painter's
    // coordinates as they are now.
    void clip(QPainter &painter, const QRegion &region, Qt::ClipOperation operation);
    void clip(QPainter &painter, const QPainterPath &path, Qt::ClipOperation operation);
    // As QPainter::setClipping.
    void setEnabled(QPainter &painter, bool enabled);

private:
    struct Clip
    {
        QTransform transform;
        std::variant<QRegion, QPainterPath> shape;
    };
    void add(QPainter &painter, Clip clip, Qt::ClipOperation operation);
    static void apply(QPainter &painter, const Clip &clip, Qt::ClipOperation operation);
    // The painter's own clip again, without the recording's.
    void clipToBase(QPainter &painter) const;

    // The painter's clip when the replay began, at its transform then.
    std::optional<Clip> m_base;
    // The recording's clips since it last replaced its clip, each narrowing
    // the one before.
    std::vector<Clip> m_recorded;
    bool m_enabled = true;
};
