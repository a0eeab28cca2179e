#pragma once

#include <QPaintDevice>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class PageRecordingEngine;
class PictureSource;
class QPainter;
class QRectF;

// A recording of page drawing, kept in memory as the calls the painter made:
// shapes, pens, brushes, clips and pictures as they were given (pictures are
// shared, never packed or unpacked; a picture drawn by reference is kept as
// the reference, its pixels asked for at each replay), and each run of text
// laid out once, when it is recorded. Text is laid out at page resolution (PageResolution.h) and
// keeps that layout when replayed, so it comes out at its point size on any
// device. A replay sets its clips inside the clip the painter has.
// Replay it with drawRecording (PictureRecording.h).
class PageRecording : public QPaintDevice
{
public:
    PageRecording();
    ~PageRecording() override;
    PageRecording(const PageRecording &) = delete;
    PageRecording &operator=(const PageRecording &) = delete;

    void clear();
    // What the recording covers, in its own units; what it answers for its
    // width and height.
    QRect boundingRect() const { return m_boundingRect; }
    void setBoundingRect(const QRect &rect) { m_boundingRect = rect; }

    // Whether the recording is made only to be replayed on output that keeps
    // shapes and scales pictures itself (a PDF), never on pixels: pictures
    // made for it (shadows) need only the detail such output shows. Cleared
    // with the recording.
    bool replayedOnlyOnVectorOutput() const { return m_replayedOnlyOnVectorOutput; }
    void setReplayedOnlyOnVectorOutput(bool only) { m_replayedOnlyOnVectorOutput = only; }

    // Replays the recording onto `painter` in the painter's coordinates, one
    // unit to one unit. The painter's state is as before afterwards.
    void replay(QPainter &painter) const;

    // Whether `painter` draws into a recording.
    static bool records(const QPainter &painter);
    // Records a reference to `picture` drawn whole into `target`, under the
    // painter's state, on a painter that records; replayed with
    // drawPictureSource (PdfPictureDrawing.h).
    static void recordPicture(QPainter &painter, const QRectF &target, std::shared_ptr<const PictureSource> picture);

    QPaintEngine *paintEngine() const override;
    int devType() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class PageRecordingEngine;
    // What a replay keeps from step to step.
    struct Replay;
    // One recorded call, made again on the painter.
    using Call = std::function<void(QPainter &painter, Replay &replay)>;
    struct Step
    {
        Call call;
        // Whether it draws: the clips recorded before it reach the painter
        // first (ReplayedClips).
        bool draws;
    };

    std::vector<Step> m_steps;
    QRect m_boundingRect;
    bool m_replayedOnlyOnVectorOutput = false;
    mutable std::unique_ptr<PageRecordingEngine> m_engine;
};
