/*
 * Carries out one layout: run copies the visible panes into records, has them fitted, places panes
 * and dividers from the result, and finishes with nested views, saving and the delegate. Panes are
 * changed only after the fitting has settled every size. The view's m_isAdjusting flag keeps a
 * layout asked for during the pass from starting a second one inside it.
 */
#include "widgets/splitview/SplitViewLayoutPass.h"

#include "widgets/splitview/YMSplitView.h"
#include "widgets/splitview/YMSplitViewDelegate.h"

#include <QScopedValueRollback>

#include <cmath>

SplitViewLayoutPass::SplitViewLayoutPass(YMSplitView &view)
    : m_view(view)
{
}

// A snapshot, in pane order. Hidden panes get no record, and so neither space nor a divider.
std::vector<SplitSubviewCache> SplitViewLayoutPass::filledRecords() const
{
    std::vector<SplitSubviewCache> records;
    for (YMSplitSubview *pane : m_view.visibleSubviews()) {
        SplitSubviewCache record;
        record.rect = pane->geometry();
        record.fraction = pane->fraction();
        record.sub = pane;
        record.size = pane->visibleDimension();
        record.minDimension = pane->minDimension();
        record.maxDimension = pane->maxDimension();
        record.canCollapse = pane->canCollapse();
        record.animating = pane->ownsAnimation();
        records.push_back(record);
    }
    return records;
}

void SplitViewLayoutPass::run(YMSplitSubview *excepted)
{
    // Cleared before the checks, so the mark is gone even when the pass returns early, as for a
    // view without area.
    m_view.m_mustAdjust = false;
    if (m_view.visibleSubviews().isEmpty() || m_view.width() < 1 || m_view.height() < 1 || m_view.m_isAdjusting)
        return;
    // Resets the flag on each way out, including the early return below.
    const QScopedValueRollback adjusting(m_view.m_isAdjusting, true);
    if (m_view.m_delegate)
        m_view.m_delegate->splitViewWillAdjustSubviews(&m_view);

    // Taken after the delegate was told, since it may have changed the panes; that is also why
    // emptiness is tested again.
    std::vector<SplitSubviewCache> records = filledRecords();
    if (records.empty())
        return;
    const bool horizontal = m_view.isHorizontal();
    const double thickness = m_view.dividerThickness();
    // Dividers lie only between panes: three panes with a thickness of 9 use 18, so a length of
    // 618 leaves 600 to share.
    const double dividerLength = thickness * double(records.size() - 1);
    const double length = horizontal ? m_view.height() : m_view.width();

    SplitFittingInput input;
    input.dividerLength = dividerLength;
    input.available = length - dividerLength;
    input.inScrollView = m_view.m_isInScrollView;
    for (int index = 0; index < int(records.size()); ++index) {
        // A null or hidden pane matches no record, which leaves the index at -1 and the fitting
        // without an exception.
        if (records[index].sub == excepted) {
            input.excepted = index;
            input.exceptedDimension = excepted->dimension();
        }
    }
    if (const std::optional<double> scrollLength = fitSplitSubviews(records, input)) {
        // The document of a scroll view grows and shrinks with its panes.
        const int whole = int(std::lround(*scrollLength));
        m_view.resize(horizontal ? QSize(m_view.width(), whole) : QSize(whole, m_view.height()));
        // Taken again from the rounded length, so that shares computed in apply refer to the
        // view's new size.
        input.available = whole - dividerLength;
    }
    place(records, input.available);
    finish();
}

// Walks along the split direction with a running origin, one pane and then its divider, and
// rebuilds the divider list from nothing. The divider at an index follows the pane at the same
// index.
void SplitViewLayoutPass::place(std::vector<SplitSubviewCache> &records, double available)
{
    const bool horizontal = m_view.isHorizontal();
    const int thickness = m_view.dividerThickness();
    const int cross = horizontal ? m_view.width() : m_view.height();
    const int length = horizontal ? m_view.height() : m_view.width();
    const auto rectAt = [horizontal, cross](int origin, int size) {
        return horizontal ? QRect(0, origin, cross, size) : QRect(origin, 0, size, cross);
    };

    m_view.m_dividers.clear();
    int origin = 0;
    int lastExpanded = -1;
    for (int index = 0; index < int(records.size()); ++index) {
        SplitSubviewCache &record = records[index];
        const int size = int(std::lround(record.size));
        record.rect = rectAt(origin, size);
        if (m_view.m_mustClearFractions && record.isExpanded())
            record.fraction = 0.0;
        // Must come before the leftover is handed out, because that step reads the pane's new size
        // and fraction back.
        apply(record, available);
        if (record.isExpanded())
            lastExpanded = index;
        origin += size;
        if (index + 1 < int(records.size())) {
            m_view.m_dividers.append(rectAt(origin, thickness));
            origin += thickness;
        }
    }
    // Whole sizes rarely add up exactly. Three panes sharing 100 without divider thickness get 33
    // each with a fraction of about 0.33, leaving 1. The last grows to 34 and its fraction drops
    // to about -0.67, so size plus fraction is still 33.33 for the next layout.
    const int leftover = length - origin;
    if (leftover == 0 || lastExpanded < 0)
        return;
    SplitSubviewCache &last = records[lastExpanded];
    QSize grown = last.sub->size();
    (horizontal ? grown.rheight() : grown.rwidth()) += leftover;
    last.sub->setFrameSizeWithFraction(grown, last.sub->fraction() - leftover);
    const QPoint shift = horizontal ? QPoint(0, leftover) : QPoint(leftover, 0);
    // Only the dividers behind the grown pane move; those before it keep their places.
    for (int index = lastExpanded; index < m_view.m_dividers.size(); ++index)
        m_view.m_dividers[index].translate(shift);
}

// Compares the pane's present state with the fitted size, so that finishExpand and finishCollapse
// run only on a real change and a plain resize just sets the frame.
void SplitViewLayoutPass::apply(const SplitSubviewCache &record, double available)
{
    YMSplitSubview *pane = record.sub;
    const bool wasCollapsed = pane->isCollapsed();
    if (record.size >= 1.0) {
        if (wasCollapsed)
            pane->finishExpand(record.rect, record.fraction);
        else
            pane->setFrameWithFraction(record.rect, record.fraction, FrameNotice::Notify);
        return;
    }
    if (wasCollapsed) {
        pane->setFrameWithFraction(record.rect, record.fraction, FrameNotice::Notify);
        return;
    }
    pane->clearResponder();
    // The share is measured from the pane's length before it collapses: 150 of 600 available is
    // passed on as 0.25.
    pane->finishCollapse(record.rect, pane->visibleDimension() / available);
}

// Nested views come first, as their frames are now settled. The flags are cleared after that,
// which drops any mark set on this view during the pass.
void SplitViewLayoutPass::finish()
{
    for (YMSplitSubview *pane : m_view.allSubviews()) {
        YMSplitView *nested = pane->asSplitView();
        if (nested && nested->mustAdjust())
            nested->adjustSubviews();
    }
    m_view.m_mustAdjust = false;
    m_view.m_mustClearFractions = false;
    m_view.resetCursorRects();
    if (YMSplitView *coupling = m_view.couplingSplitView())
        coupling->resetCursorRects();
    if (!m_view.m_isDragging)
        m_view.saveState(SplitRecursion::ThisView);
    m_view.update();
    if (m_view.m_delegate) {
        // The delegate is told once the pass is over, so it may ask for another.
        m_view.m_isAdjusting = false;
        // The flag was lowered just above, so a layout requested from this call gets past the
        // check in run; the rollback there later writes the same value.
        m_view.m_delegate->splitViewDidAdjustSubviews(&m_view);
    }
}
