/*
 * Turns a drag or a double click on a divider into size changes of the panes around it. track()
 * and toggleAt() pick the panes and the case, and four helpers carry it out: two shrink an open
 * pane on one side, two open a collapsed one. A helper changes one pane first and passes the
 * change that pane reports, with its sign turned, to the other. It returns 0 when it refuses the
 * move, which is how toggleAt() knows that nothing happened.
 */
#include "widgets/splitview/SplitDividerMoves.h"

#include "widgets/splitview/YMSplitView.h"
#include "widgets/splitview/YMSplitViewDelegate.h"

namespace {

// Stands in for the size or room of a pane that is not there, as inside a scroll view.
constexpr double Unlimited = YMSplitSubview::DefaultMaxDimension;
constexpr double OpeningShare = 0.55;

// Trading a collapsed pane for its too small neighbour needs the drag past
// most of the neighbour, and room in the opening pane for all of it: the
// neighbour's size goes to the opening pane whole.
bool mayTrade(const YMSplitSubview &collapsing, const YMSplitSubview &opening, double distance)
{
    // A 200 point neighbour trades only for a drag of more than 110, and only if the opening
    // pane's maximum is at least 200.
    return collapsing.canCollapse() && distance > OpeningShare * collapsing.dimension() &&
           collapsing.dimension() <= opening.maxDimension();
}

} // namespace

SplitDividerMoves::SplitDividerMoves(YMSplitView &view)
    : m_view(view)
{
}

void SplitDividerMoves::track(int divider, double distance)
{
    // Dividers are counted between visible panes, so divider n has panes n and n + 1 of this list
    // beside it; hidden panes have no number.
    const QList<YMSplitSubview *> panes = m_view.visibleSubviews();
    if (divider < 0 || divider + 1 >= panes.size() || distance == 0.0)
        return;
    YMSplitSubview *leading = panes.at(divider);
    YMSplitSubview *trailing = panes.at(divider + 1);
    const bool inScrollView = m_view.isInScrollView();
    if (distance < 0.0) {
        // The search starts beside the divider and goes outwards. If no pane can shrink, the one
        // beside the divider remains the choice and its own limits decide.
        YMSplitSubview *shrinking = leading;
        for (int index = divider; index >= 0; --index) {
            if (panes.at(index)->canShrink()) {
                shrinking = panes.at(index);
                break;
            }
        }
        // The pane that grows or opens is the one directly at the divider, even when the one
        // giving way is further off. In a scroll view an open trailing pane is left out, so the
        // leading one shrinks alone.
        if (trailing->isCollapsed())
            expandTrailing(trailing, shrinking, distance);
        else
            shortenLeading(shrinking, inScrollView ? nullptr : trailing, distance, MoveExtent::AsFarAsPossible);
        return;
    }
    // Stays null in a scroll view, where the leading pane can grow without taking room from
    // another.
    YMSplitSubview *shrinking = nullptr;
    if (!inScrollView) {
        shrinking = trailing;
        for (int index = divider + 1; index < panes.size(); ++index) {
            if (panes.at(index)->canShrink()) {
                shrinking = panes.at(index);
                break;
            }
        }
    }
    if (leading->isCollapsed())
        expandLeading(leading, shrinking, distance);
    else
        shortenTrailing(shrinking, leading, distance, MoveExtent::AsFarAsPossible);
}

double SplitDividerMoves::shortenLeading(YMSplitSubview *leading, YMSplitSubview *trailing, double distance,
                                         MoveExtent extent)
{
    // The distance is negative here. A trailing pane of 300 with a maximum of 350 has room for 50,
    // so a drag of -80 is cut to -50, or refused when the move must be whole.
    const double room = trailing ? trailing->maxDimension() - trailing->dimension() : Unlimited;
    if (room < -distance) {
        if (extent == MoveExtent::Whole)
            return 0.0;
        distance = -room;
    }
    if (extent == MoveExtent::Whole && room < leading->dimension())
        return 0.0;
    // A collapse frees the whole pane, not just the dragged distance, so it is allowed only if the
    // neighbour can take all of it.
    const PaneCollapsing collapsing =
        room >= leading->dimension() ? PaneCollapsing::Allowed : PaneCollapsing::Refused;
    const double change = leading->changeDimensionBy(distance, collapsing, PaneEdge::Trailing);
    // The pane may change by more or less than asked, by collapsing or meeting a limit, so the
    // neighbour gets the reported change and not the distance.
    if (trailing)
        trailing->changeDimensionBy(-change, PaneCollapsing::Refused, PaneEdge::Leading);
    return change;
}

double SplitDividerMoves::shortenTrailing(YMSplitSubview *trailing, YMSplitSubview *leading, double distance,
                                          MoveExtent extent)
{
    // Mirrors shortenLeading() with a positive distance: the leading pane's room limits the move,
    // and the trailing pane is given the distance with its sign turned.
    const double room = leading->maxDimension() - leading->dimension();
    if (room < distance) {
        if (extent == MoveExtent::Whole)
            return 0.0;
        distance = room;
    }
    const bool mayCollapse = (trailing ? trailing->dimension() : Unlimited) <= room;
    if (extent == MoveExtent::Whole && !mayCollapse)
        return 0.0;
    if (!trailing)
        return leading->changeDimensionBy(distance, PaneCollapsing::Refused, PaneEdge::Trailing);
    const double change = trailing->changeDimensionBy(
        -distance, mayCollapse ? PaneCollapsing::Allowed : PaneCollapsing::Refused, PaneEdge::Leading);
    leading->changeDimensionBy(-change, PaneCollapsing::Refused, PaneEdge::Trailing);
    return change;
}

double SplitDividerMoves::expandLeading(YMSplitSubview *leading, YMSplitSubview *trailing, double distance)
{
    const double room = trailing ? trailing->dimension() : Unlimited;
    if (room < leading->minDimension())
        return 0.0;
    // With minimums of 100 and 80 the neighbour needs 180 to open this pane and keep its own
    // minimum. At 150 it cannot share, so the two either trade places or nothing moves.
    if (trailing && trailing->dimension() < leading->minDimension() + trailing->minDimension()) {
        if (!mayTrade(*trailing, *leading, distance))
            return 0.0;
        // Read before the collapse, so that the amount handed over does not depend on what the
        // pane reports afterwards.
        const double traded = trailing->dimension();
        trailing->collapseAtOnce();
        return leading->changeDimensionBy(traded, PaneCollapsing::Refused, PaneEdge::Trailing);
    }
    const double change = leading->changeDimensionBy(distance, PaneCollapsing::Refused, PaneEdge::Trailing);
    if (trailing)
        trailing->changeDimensionBy(-change, PaneCollapsing::Refused, PaneEdge::Leading);
    return change;
}

double SplitDividerMoves::expandTrailing(YMSplitSubview *trailing, YMSplitSubview *leading, double distance)
{
    if (trailing->minDimension() > leading->dimension())
        return 0.0;
    if (leading->dimension() < trailing->minDimension() + leading->minDimension()) {
        // The distance is negative in this direction, while mayTrade() compares a positive one.
        if (!mayTrade(*leading, *trailing, -distance))
            return 0.0;
        const double traded = leading->dimension();
        leading->collapseAtOnce();
        return trailing->changeDimensionBy(traded, PaneCollapsing::Refused, PaneEdge::Leading);
    }
    const double change = trailing->changeDimensionBy(-distance, PaneCollapsing::Refused, PaneEdge::Leading);
    leading->changeDimensionBy(-change, PaneCollapsing::Refused, PaneEdge::Trailing);
    return change;
}

YMSplitSubview *SplitDividerMoves::paneToCollapseOnDoubleClick(YMSplitSubview *leading,
                                                               YMSplitSubview *trailing) const
{
    const bool leadingMay = leading->canCollapse();
    const bool trailingMay = trailing->canCollapse();
    if (leadingMay && trailingMay) {
        // The delegate is asked only when both panes may collapse. No answer leaves the choice to
        // the sizes; an answer that is null or some other pane means that neither collapses.
        if (YMSplitViewDelegate *delegate = m_view.delegate()) {
            if (const std::optional<YMSplitSubview *> chosen =
                    delegate->splitViewCollapseLeadingOrTrailing(&m_view, leading, trailing))
                return *chosen == leading || *chosen == trailing ? *chosen : nullptr;
        }
        return leading->dimension() < trailing->dimension() ? leading : trailing;
    }
    return leadingMay ? leading : trailingMay ? trailing : nullptr;
}

bool SplitDividerMoves::toggleAt(int divider)
{
    const QList<YMSplitSubview *> panes = m_view.visibleSubviews();
    if (divider < 0 || divider + 1 >= panes.size())
        return false;
    YMSplitSubview *leading = panes.at(divider);
    YMSplitSubview *trailing = panes.at(divider + 1);
    double change = 0.0;
    // A collapsed pane's own dimension() serves as the drag distance that opens it, negative for a
    // trailing pane since that one opens towards the leading side. With both collapsed, the
    // leading one is tried.
    if (trailing->isCollapsed() && !leading->isCollapsed()) {
        change = expandTrailing(trailing, leading, -trailing->dimension());
    } else if (leading->isCollapsed()) {
        change = expandLeading(leading, trailing, leading->dimension());
    } else if (YMSplitSubview *collapsing = paneToCollapseOnDoubleClick(leading, trailing)) {
        if (collapsing == leading)
            change = shortenLeading(leading, trailing, -leading->dimension(), MoveExtent::Whole);
        // Reached when the trailing pane was chosen, and also as a second try when the leading one
        // could not collapse. A leading pane of 150 beside one of 300 with a maximum of 400 finds
        // room for only 100, so the trailing pane is tried if it may collapse. There is no second
        // try the other way round.
        if (change == 0.0 && trailing->canCollapse())
            change = shortenTrailing(trailing, leading, trailing->dimension(), MoveExtent::Whole);
    }
    if (change == 0.0)
        return false;
    // track() leaves the layout and repaint to SplitDividerDrag::moveTo(); a double click has no
    // such caller, so they are done here, and only after a real change.
    m_view.setMustClearFractions();
    m_view.adjustOutermostIfNeeded();
    m_view.update();
    return true;
}
