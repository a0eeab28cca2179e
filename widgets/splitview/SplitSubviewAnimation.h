#pragma once

#include <QtGlobal>

class YMSplitSubview;
enum class PaneContents;

// Whether asking for a pane's animation may start one.
enum class AnimationRequest { Start, Existing };

// The one collapse or expand animation running in the program. A second
// request while it runs neither starts nor queues: the caller changes its
// pane at once instead. Each step sizes the pane by the time left, so a slow
// step shortens the ones after it and the animation ends on time; the steps
// run on the event loop, also while a drag or a modal panel runs one. The
// record goes as soon as its animation ends: a step waiting on the event loop
// belongs to the pane, goes with it and never outlives the program.
class SplitSubviewAnimation
{
public:
    static SplitSubviewAnimation *current();
    // The running record when it belongs to `pane`; with Start, a new one
    // when none runs and the animation would last longer than a frame.
    static SplitSubviewAnimation *recordFor(YMSplitSubview *pane, AnimationRequest request, PaneContents contents);
    // Ends the running animation where it stands and saves its view's state.
    static void finishCurrent();

    void step();

    YMSplitSubview *owner = nullptr;
    double dimension = 0.0;
    int stepsDone = 0;
    double elapsedTime = 0.0;
    double finishTime = 0.0;
    double totalTime = 0.0;
    bool collapsing = false;
    bool resizing = false;

private:
    SplitSubviewAnimation() = default;
    void finish();
    void scheduleNextStep() const;
    static double now();

    // Tells this record's waiting step from one of an ended record.
    quint64 m_serial = 0;
};
