#pragma once

#include "model/GridCellKind.h"

#include <QList>
#include <QVariantMap>

#include <array>
#include <optional>
#include <utility>

class DisplayStyle;
class Grid;

// What the inspector's "apply to the entire calendar" and "apply from the
// calendar" do with the looks it edits for the selected days or the current
// page (an EditedGridPart of either; other parts change nothing). To the
// calendar: each kind's edited look (the earliest selected day's own style,
// or the page's first style of the kind) becomes the kind's master, and
// every day of the kind in the whole calendar follows the master again.
// From the calendar: each edited style takes its master's look. Locked
// styles keep theirs. Each is one undo step.
class GridStyleTransfer
{
public:
    explicit GridStyleTransfer(Grid &grid) : m_grid(grid) {}

    void applyToEntireCalendar(int part);
    void applyFromCalendar(int part);

private:
    using Looks = std::array<std::optional<QVariantMap>, AllGridCellKinds.size()>;
    Looks editedLooks(int part);
    QList<std::pair<GridCellKind, DisplayStyle *>> editedStyles(int part);

    Grid &m_grid;
};
