#pragma once

#include <QRect>
#include <QSize>

#include <optional>

class QMouseEvent;
class YMSplitSubview;
class YMSplitView;

// What a split view asks of its owner. Every call is optional: the defaults
// answer what the view does on its own, and a nullopt answer means "no
// opinion", so the view's own rule applies.
class YMSplitViewDelegate
{
public:
    virtual ~YMSplitViewDelegate() = default;

    // Replaces the pane's own flag; a view with one pane never collapses it.
    virtual std::optional<bool> splitViewCanCollapse(YMSplitView *, YMSplitSubview *) { return std::nullopt; }
    // The length of a collapse or expand animation in seconds.
    virtual std::optional<double> splitViewWillAnimateSubview(YMSplitView *, YMSplitSubview *, double /*dimension*/)
    {
        return std::nullopt;
    }
    virtual void splitViewDidCollapse(YMSplitView *, YMSplitSubview *) {}
    virtual void splitViewDidExpand(YMSplitView *, YMSplitSubview *) {}
    virtual void splitViewChangedFrameOfSubview(YMSplitView *, YMSplitSubview *, const QRect & /*from*/,
                                                const QRect & /*to*/)
    {
    }
    virtual void splitViewWillDrawSubview(YMSplitView *, YMSplitSubview *, const QRect &) {}
    // A divider index for a press inside a pane (a grip drawn in the pane).
    virtual std::optional<int> splitViewDividerForPoint(YMSplitView *, const QPoint &, YMSplitSubview *)
    {
        return std::nullopt;
    }

    virtual void splitViewWasResized(YMSplitView *, double /*oldDimension*/, double /*newDimension*/) {}
    virtual void splitViewWillAdjustSubviews(YMSplitView *) {}
    virtual void splitViewDidAdjustSubviews(YMSplitView *) {}
    virtual std::optional<QRect> splitViewWillDrawDivider(YMSplitView *, const QRect & /*divider*/, YMSplitSubview *,
                                                          YMSplitSubview *, const QRect & /*proposed*/)
    {
        return std::nullopt;
    }
    // The cursor area of a divider; called once with the null rectangle and
    // divider 0 when the view shows no draggable divider.
    virtual std::optional<QRect> splitViewCursorRectForDivider(YMSplitView *, const QRect &, int /*divider*/)
    {
        return std::nullopt;
    }

    // False ignores the whole press.
    virtual bool splitViewShouldHandleEvent(YMSplitView *, QMouseEvent *, int /*divider*/, YMSplitSubview *,
                                            YMSplitSubview *)
    {
        return true;
    }
    // Which pane a double click on a divider collapses when both could: the
    // leading, the trailing, or neither (nullptr).
    virtual std::optional<YMSplitSubview *> splitViewCollapseLeadingOrTrailing(YMSplitView *, YMSplitSubview *,
                                                                              YMSplitSubview *)
    {
        return std::nullopt;
    }
};
