#pragma once

class YMSplitSubview;
class YMSplitView;

// Whether a move gives up when it cannot be made in full, or goes as far as
// the limits allow.
enum class MoveExtent { Whole, AsFarAsPossible };

// The rules by which a divider moves: dragged by a distance, or double
// clicked. The panes on either side shrink, grow, collapse and open within
// their limits:
//
// - Dragged towards the leading side, the nearest pane at or before the
//   divider that can still shrink gives way (past a pane that is at its
//   minimum); towards the trailing side, the nearest at or after it. When
//   none can, nothing moves.
// - A collapsible pane collapses once dragged below 45 % of its minimum (or
//   below a point); a collapsed pane opens, at its minimum at least, once
//   dragged past 55 % of it. A drag of less than a point changes nothing.
// - A collapsed pane and a neighbour too small to give it its minimum trade
//   places when the drag goes past 55 % of the neighbour and the opening
//   pane's maximum can hold the neighbour's whole size.
// - A double click collapses the smaller of two collapsible panes (the
//   trailing one when they are equal, or the one the delegate names), or
//   opens the collapsed one again at its remembered size.
class SplitDividerMoves
{
public:
    explicit SplitDividerMoves(YMSplitView &view);

    // Moves divider `divider` (between visible panes) by `distance` along the
    // split direction.
    void track(int divider, double distance);
    // A double click on the divider; answers whether anything changed.
    bool toggleAt(int divider);

private:
    double shortenLeading(YMSplitSubview *leading, YMSplitSubview *trailing, double distance, MoveExtent extent);
    double shortenTrailing(YMSplitSubview *trailing, YMSplitSubview *leading, double distance, MoveExtent extent);
    double expandLeading(YMSplitSubview *leading, YMSplitSubview *trailing, double distance);
    double expandTrailing(YMSplitSubview *trailing, YMSplitSubview *leading, double distance);
    YMSplitSubview *paneToCollapseOnDoubleClick(YMSplitSubview *leading, YMSplitSubview *trailing) const;

    YMSplitView &m_view;
};
