#pragma once

#include "widgets/splitview/SplitViewFitting.h"

class YMSplitSubview;
class YMSplitView;

// One layout of a split view: fits its visible panes (see fitSplitSubviews),
// places them and the dividers, collapses or opens panes the fitting chose,
// hands the leftover of the rounding to the last expanded pane, lays out
// nested views marked for it, and saves the state unless a drag runs.
class SplitViewLayoutPass
{
public:
    explicit SplitViewLayoutPass(YMSplitView &view);

    // `excepted` keeps its size unless the others' limits cannot allow it.
    void run(YMSplitSubview *excepted);

private:
    std::vector<SplitSubviewCache> filledRecords() const;
    void place(std::vector<SplitSubviewCache> &records, double available);
    void apply(const SplitSubviewCache &record, double available);
    void finish();

    YMSplitView &m_view;
};
