#pragma once

#include <QRect>

#include <optional>
#include <vector>

class YMSplitSubview;

// One visible pane during a layout pass: its frame, its kept rounding
// fraction, its size along the split direction (0 when collapsed) and whether
// that size is fixed for the rest of the pass, with what the fitting reads of
// the pane taken once when the record is filled.
struct SplitSubviewCache
{
    QRect rect;
    double fraction = 0.0;
    YMSplitSubview *sub = nullptr;
    double size = 0.0;
    bool constrain = false;

    double minDimension = 1.0;
    double maxDimension = 1000000.0;
    bool canCollapse = false;
    bool animating = false;

    bool isExpanded() const { return size > 0.0; }
};

struct SplitFittingInput
{
    double available = 0.0;      // the view's length less its dividers
    double dividerLength = 0.0;  // the dividers' total thickness
    int excepted = -1;           // the record whose size is kept, -1 for none
    double exceptedDimension = 0.0;
    bool inScrollView = false;
};

// Shares the available length among the records in proportion to their
// present sizes (with their kept fractions), within each pane's limits:
//
// - An animating pane keeps its size; so does the excepted pane during the
//   first three passes, after which it is treated like the others.
// - A pane whose share falls outside its limits is fixed at the limit and the
//   rest is shared again among the others.
// - Shares are rounded to whole points; the remainder stays in the fraction
//   (-0.5 < fraction <= 0.5), so repeated layouts do not drift.
// - Too long even at the limits: fixed collapsible panes collapse, first
//   first, while at least a point stays. Too short: collapsed panes open at
//   their minimum, first first. With every pane collapsed the first opens.
//
// In a scroll view nothing is fitted: the answer is the length the view must
// take to hold its panes as they are (their sizes and dividers).
std::optional<double> fitSplitSubviews(std::vector<SplitSubviewCache> &records, const SplitFittingInput &input);
