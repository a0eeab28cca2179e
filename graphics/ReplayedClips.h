#pragma once

#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <QtGlobal>

#include <optional>
#include <variant>
#include <vector>

class QPainter;

// The clips a recording sets as it is replayed, kept inside the clip the
// painter had when the replay began: a recording made on its own sets its
// clips afresh, and would otherwise draw over what the painter's own clip
// (a printed sheet's edge) leaves out. Without a clip of the painter's own,
// each clip is set as recorded.
//
// The clips reach the painter only when something is drawn, and only when
// they differ from those it has: a recording resets its clip and sets each
// of its clips again at every restore, drawn into or not, and a PDF writes
// every clip it is given.
//
// On a painter whose saved states keep the clips made for them (the raster
// engine's), a clip is made once: going back to fewer clips restores the
// state saved before the next, where making the page's rounded outline again
// at every cell would cost the replay more than its drawing.
class ReplayedClips
{
public:
    explicit ReplayedClips(QPainter &painter);
    // Leaves the painter's states as they were when the replay began.
    ~ReplayedClips();
    Q_DISABLE_COPY_MOVE(ReplayedClips)

    // As QPainter::setClipRegion and setClipPath, in the painter's
    // coordinates as they are now.
    void clip(const QRegion &region, Qt::ClipOperation operation);
    void clip(const QPainterPath &path, Qt::ClipOperation operation);
    // As QPainter::setClipping.
    void setEnabled(bool enabled);

    // Gives the painter the clips set so far, before something is drawn.
    void apply();

private:
    struct Clip
    {
        QTransform transform;
        std::variant<QRegion, QPainterPath> shape;

        bool operator==(const Clip &other) const = default;
    };
    void add(Clip clip, Qt::ClipOperation operation);
    // The recording's clips that narrow what is drawn now.
    std::vector<Clip> inEffect() const;
    static void give(QPainter &painter, const Clip &clip, Qt::ClipOperation operation);
    // Gives the painter `clips`, of which it has the first `kept` already.
    void narrowBySaving(const std::vector<Clip> &clips, std::size_t kept);
    void narrowByClipping(const std::vector<Clip> &clips, std::size_t kept);
    Qt::ClipOperation operationOf(std::size_t index) const;

    QPainter &m_painter;
    const bool m_savesClips;
    const bool m_hasBase;
    // The painter's clip when the replay began, at its transform then; kept
    // where its states do not keep it.
    std::optional<Clip> m_base;
    // The recording's clips since it last replaced its clip, each narrowing
    // the one before.
    std::vector<Clip> m_recorded;
    bool m_enabled = true;
    // Those of the recording's clips the painter has (none at the start).
    std::vector<Clip> m_applied;
    bool m_changed = false;
    // The states saved before each of the applied clips, when saving.
    std::size_t m_savedStates = 0;
};
