/*
 * Moves selected elements by looking the command up in a table whose rows each pair a function
 * that finds one reference coordinate with one that puts an element there. The reference comes
 * from the whole selection and the layout, is worked out once, and is then handed to each unlocked
 * element in turn. All the moves are made while one undo step, named by the row, is open. Adding a
 * command means adding a row; the control flow in apply stays the same.
 */
#include "document/commands/ElementArrangement.h"

#include "document/CalendarLayout.h"
#include "elements/items/DisplayItem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace {

using Selection = QList<DisplayItem *>;

// Needs at least one element, since the sum is divided by the count. The selection count that
// apply checks first sees to that.
double meanOf(const Selection &selection, const std::function<double(const DisplayItem &)> &value)
{
    const double sum = std::accumulate(selection.cbegin(), selection.cend(), 0.0,
                                       [&](double total, const DisplayItem *item) { return total + value(*item); });
    return sum / selection.size();
}

double smallestOf(const Selection &selection, const std::function<double(const DisplayItem &)> &value)
{
    // Starts at the top of the float range, so that the first element's value takes its place. An
    // empty selection would get this start value back.
    double smallest = std::numeric_limits<float>::max();
    for (const DisplayItem *item : selection)
        smallest = std::min(smallest, value(*item));
    return smallest;
}

double largestOf(const Selection &selection, const std::function<double(const DisplayItem &)> &value)
{
    // The lowest float is the negated max(); min() would be the smallest positive one, and would
    // win over elements lying wholly at negative coordinates.
    double largest = -std::numeric_limits<float>::max();
    for (const DisplayItem *item : selection)
        largest = std::max(largest, value(*item));
    return largest;
}

// The centre, on one axis, of the printed sheet the selection's mean centre
// falls on. `printable` is one sheet's printable extent, `layoutExtent` the
// page's.
double sheetCentre(double meanCentre, double printable, double layoutExtent)
{
    // Margins that use up the whole paper leave no sheet to count in, and the division below needs
    // a positive extent. Written as a negation so that NaN ends up here too.
    if (!(printable > 0))
        return layoutExtent * 0.5;
    int sheet = int(std::floor(meanCentre / printable));
    // A sheet that begins beyond the layout's end gives way to the one before. With printable 700
    // and layout 1000, a mean centre of 1450 falls on sheet 2, which begins at 1400, so sheet 1 is
    // used.
    if (layoutExtent < printable * sheet && sheet > 0)
        --sheet;
    double centre = printable * sheet + printable * 0.5;
    // A mean centre left of or above the page gives a negative sheet: -100 with printable 700 is
    // sheet -1, centre -350, and the first sheet's centre 350 is used instead.
    if (centre < 0)
        centre = printable * 0.5;
    // Continuing with sheet 1 of 700 on a layout of 1000: its centre 1050 lies past the end, so
    // the result is the middle of what is left, (700 + 1000) / 2 = 850.
    if (centre > layoutExtent)
        centre = (std::max(0.0, printable * sheet) + layoutExtent) * 0.5;
    return centre;
}

// One command: `reference` reduces the selection to a single coordinate, and `place` moves one
// element to it. Both must speak of the same axis and the same edge or centre.
struct Row
{
    ArrangeCommand command;
    int needs;
    const char *actionName;
    std::function<double(const Selection &, const CalendarLayout &)> reference;
    std::function<void(DisplayItem &, double)> place;
};

void setCenterX(DisplayItem &item, double x) { item.setCenterX(float(x)); }
void setCenterY(DisplayItem &item, double y) { item.setCenterY(float(y)); }
double centerXOf(const DisplayItem &item) { return item.centerX(); }
double centerYOf(const DisplayItem &item) { return item.centerY(); }

const std::vector<Row> &rows()
{
    using enum ArrangeCommand;
    // Built once, on the first call. "Vert" changes its axis between groups: centring vertically
    // sets the y centre, while AlignCentersVert sets the x centre, lining the centres up along a
    // vertical line.
    static const std::vector<Row> table{
        {CenterVertOnLayout, 1, "CenterVertOnLayoutActionName",
         [](const Selection &, const CalendarLayout &layout) { return layout.height() * 0.5; }, setCenterY},
        {CenterHorizOnLayout, 1, "CenterHorizOnLayoutActionName",
         [](const Selection &, const CalendarLayout &layout) { return layout.width() * 0.5; }, setCenterX},
        {CenterVertOnPage, 1, "CenterVertOnPageActionName",
         [](const Selection &selection, const CalendarLayout &layout) {
             const double printable = layout.paperHeight() - layout.topMargin() - layout.bottomMargin();
             return sheetCentre(meanOf(selection, centerYOf), printable, layout.height());
         },
         setCenterY},
        {CenterHorizOnPage, 1, "CenterHorizOnPageActionName",
         [](const Selection &selection, const CalendarLayout &layout) {
             const double printable = layout.paperWidth() - layout.leftMargin() - layout.rightMargin();
             return sheetCentre(meanOf(selection, centerXOf), printable, layout.width());
         },
         setCenterX},
        {AlignCentersVert, 2, "AlignCentersVertActionName",
         [](const Selection &selection, const CalendarLayout &) { return meanOf(selection, centerXOf); }, setCenterX},
        {AlignCentersHoriz, 2, "AlignCentersHorizActionName",
         [](const Selection &selection, const CalendarLayout &) { return meanOf(selection, centerYOf); }, setCenterY},
        {AlignLeftEdges, 2, "AlignLeftEdgesActionName",
         [](const Selection &selection, const CalendarLayout &) {
             return smallestOf(selection, [](const DisplayItem &item) { return double(item.x()); });
         },
         [](DisplayItem &item, double left) { item.setX(float(left)); }},
        {AlignRightEdges, 2, "AlignRightEdgesActionName",
         [](const Selection &selection, const CalendarLayout &) {
             return largestOf(selection, [](const DisplayItem &item) { return double(item.x()) + item.width(); });
         },
         [](DisplayItem &item, double right) { item.setX(float(right - item.width())); }},
        {AlignTopEdges, 2, "AlignTopEdgesActionName",
         [](const Selection &selection, const CalendarLayout &) {
             return smallestOf(selection, [](const DisplayItem &item) { return double(item.y()); });
         },
         [](DisplayItem &item, double top) { item.setY(float(top)); }},
        {AlignBottomEdges, 2, "AlignBottomEdgesActionName",
         [](const Selection &selection, const CalendarLayout &) {
             return largestOf(selection, [](const DisplayItem &item) { return double(item.y()) + item.height(); });
         },
         [](DisplayItem &item, double bottom) { item.setY(float(bottom - item.height())); }},
    };
    return table;
}

// The search result is dereferenced as it is, so each ArrangeCommand must have its row in the
// table.
const Row &rowOf(ArrangeCommand command)
{
    return *std::find_if(rows().cbegin(), rows().cend(), [command](const Row &row) { return row.command == command; });
}

} // namespace

int ElementArrangement::neededSelectionCount(ArrangeCommand command)
{
    return rowOf(command).needs;
}

void ElementArrangement::apply(ArrangeCommand command, const QList<DisplayItem *> &selection,
                               const CalendarLayout &layout)
{
    if (!canApply(command, selection))
        return;
    const Row &row = rowOf(command);
    // Must come before the first move: a mean or an edge taken while elements are being placed
    // would shift with them.
    const double reference = row.reference(selection, layout);
    Selection movable;
    std::copy_if(selection.cbegin(), selection.cend(), std::back_inserter(movable),
                 [](const DisplayItem *item) { return !item->locked(); });
    if (movable.isEmpty())
        return;
    // Kept in a named variable so that the step stays open until the function returns, covering
    // the placing of all the elements and not just the first one's.
    const UndoableEdit step = movable.first()->undoableEdit(row.actionName);
    for (DisplayItem *item : movable)
        row.place(*item, reference);
}
