#include "widgets/splitview/SplitSubviewAnimation.h"

#include "widgets/splitview/YMSplitSubview.h"
#include "widgets/splitview/YMSplitView.h"
#include "widgets/splitview/YMSplitViewDelegate.h"

#include <QTimer>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr double FrameTime = 1.0 / 60.0;
// Points a second when the delegate names no length.
constexpr double AnimationSpeed = 750.0;
// Below this size the last step would not show; the animation ends instead.
constexpr double SmallestStepSize = 4.0;

std::unique_ptr<SplitSubviewAnimation> &currentRecord()
{
    static std::unique_ptr<SplitSubviewAnimation> record;
    return record;
}

quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

} // namespace

SplitSubviewAnimation *SplitSubviewAnimation::current()
{
    return currentRecord().get();
}

double SplitSubviewAnimation::now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SplitSubviewAnimation *SplitSubviewAnimation::recordFor(YMSplitSubview *pane, AnimationRequest request,
                                                        PaneContents contents)
{
    std::unique_ptr<SplitSubviewAnimation> &record = currentRecord();
    if (record && record->owner != pane)
        return nullptr;
    YMSplitView *view = pane->splitView();
    if (request == AnimationRequest::Existing || !view)
        return record.get();
    const double dimension = pane->dimension();
    double total = dimension / AnimationSpeed;
    if (YMSplitViewDelegate *delegate = view->delegate()) {
        if (const std::optional<double> answer = delegate->splitViewWillAnimateSubview(view, pane, dimension))
            total = *answer;
    }
    if (total <= FrameTime) {
        finishCurrent();
        return nullptr;
    }
    if (!record)
        record.reset(new SplitSubviewAnimation);
    record->m_serial = nextSerial();
    record->owner = pane;
    record->dimension = dimension;
    record->stepsDone = 0;
    record->elapsedTime = 0.0;
    record->collapsing = !pane->isCollapsed();
    record->totalTime = total;
    record->finishTime = now() + total;
    record->resizing = contents == PaneContents::FollowSize;
    view->setDragging(true);
    return record.get();
}

void SplitSubviewAnimation::finishCurrent()
{
    std::unique_ptr<SplitSubviewAnimation> &record = currentRecord();
    if (!record)
        return;
    YMSplitView *view = record->owner->splitView();
    // It may be finishing from inside its own step(), which reads nothing of
    // it once the pane is told.
    record.reset();
    if (view)
        view->setDragging(false);
}

void SplitSubviewAnimation::step()
{
    const double start = now();
    YMSplitSubview *pane = owner;
    YMSplitView *view = pane->splitView();
    if (!view) {
        finishCurrent();
        return;
    }
    const double remaining = finishTime - start;
    if (remaining >= FrameTime) {
        const double averageStep = stepsDone > 0 ? elapsedTime / stepsDone : elapsedTime;
        double size = std::floor(dimension * (remaining - averageStep) / totalTime);
        if (size > SmallestStepSize) {
            if (!collapsing)
                size = dimension - size;
            pane->setFrameWithFraction(pane->withDimension(pane->geometry(), int(size)), 0.0, FrameNotice::Silent);
            view->adjustSubviews();
            pane->update();
            // The pane's notices may have ended the animation, and the record.
            if (current() != this)
                return;
            elapsedTime += now() - start;
            ++stepsDone;
            scheduleNextStep();
            return;
        }
    }
    finish();
}

void SplitSubviewAnimation::scheduleNextStep() const
{
    QTimer::singleShot(0, owner, [serial = m_serial] {
        if (SplitSubviewAnimation *record = current(); record && record->m_serial == serial)
            record->step();
    });
}

void SplitSubviewAnimation::finish()
{
    YMSplitSubview *pane = owner;
    YMSplitView *view = pane->splitView();
    const double full = dimension;
    if (collapsing) {
        // Ends the record, so nothing of it is read after this.
        pane->finishCollapse(pane->withDimension(pane->geometry(), 0), full / view->dimensionWithoutDividers());
        view->adjustSubviews();
        return;
    }
    double savedMin = 0.0;
    double savedMax = 0.0;
    // Pinned to the whole pixels the frame takes: a remembered share leaves
    // a fraction, and a frame below its pinned limit would not resize the
    // pane's contents, leaving them as the last step sized them.
    const double pinned = pane->setMinAndMaxTo(std::floor(full), &savedMin, &savedMax);
    pane->finishExpand(pane->withDimension(pane->geometry(), int(pinned)), 0.0);
    view->adjustSubviews();
    pane->m_minDimension = savedMin;
    pane->m_maxDimension = savedMax;
}
