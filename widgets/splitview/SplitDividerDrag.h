#pragma once

#include <QPointF>

class YMSplitView;

// One drag of a divider, from the press to the release. While it lives the
// view counts as dragging (no state is saved on the way) and the dragging
// cursor shows; both end with it, however the drag ends, and the view saves
// its state once. The pointer keeps its offset within the divider, so the
// divider follows it wherever the limits stopped it before.
class SplitDividerDrag
{
public:
    SplitDividerDrag(YMSplitView &view, int divider, const QPointF &press);
    ~SplitDividerDrag();
    SplitDividerDrag(const SplitDividerDrag &) = delete;
    SplitDividerDrag &operator=(const SplitDividerDrag &) = delete;

    void moveTo(const QPointF &point);

private:
    double along(const QPointF &point) const;

    YMSplitView &m_view;
    int m_divider;
    double m_offset;
};
