#pragma once

#include <QList>

class CalendarLayout;
class DisplayItem;

// The Arrange menu's commands that move the selected elements: centring on
// the layout or on the printed sheet the selection falls on, and aligning
// centres or edges.
enum class ArrangeCommand {
    CenterVertOnLayout,
    CenterHorizOnLayout,
    CenterVertOnPage,
    CenterHorizOnPage,
    AlignCentersVert,
    AlignCentersHoriz,
    AlignLeftEdges,
    AlignRightEdges,
    AlignTopEdges,
    AlignBottomEdges,
};

// Applies an arrange command to a selection, as one named undo step:
// - The reference position is worked out over the whole selection, locked
//   elements included, so a locked element can anchor an alignment.
// - Locked elements never move; a selection of only locked elements makes no
//   step at all.
// - Centring needs one selected element, aligning two; with fewer the
//   command does nothing.
// - "On the page" is the printed sheet: the sheet the selection's mean centre
//   lies on, counted in the paper's printable extent (paper less the layout's
//   margins). When that sheet's centre would fall beyond the end of the
//   layout, the centre of the part of the sheet the layout still covers is
//   used, so the elements stay on the page.
class ElementArrangement
{
public:
    static int neededSelectionCount(ArrangeCommand command);
    static bool canApply(ArrangeCommand command, const QList<DisplayItem *> &selection)
    {
        return selection.size() >= neededSelectionCount(command);
    }
    static void apply(ArrangeCommand command, const QList<DisplayItem *> &selection, const CalendarLayout &layout);
};
