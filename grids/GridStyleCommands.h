#pragma once

#include "grids/WhenMissing.h"
#include "model/GridCellKind.h"
#include "platform/text/ParagraphStyle.h"

#include <QColor>
#include <QFont>
#include <QList>

#include <optional>

class DisplayStyle;
class Grid;

// The font, colour and alignment commands as they reach a grid, and the
// styles a drag onto it changes. With events selected in the grid, the font
// and the alignment are the events' (set through the calendar's commands for
// sets of events, one undo step). Otherwise they reach the styles the
// inspector edits, by its edited part (EditedGridPart): the selected
// days' styles, the masters of the whole calendar, or the current page's
// styles of one or more kinds (temporary styles standing for the cells
// without one, which write their first change into real styles); one
// command is one undo step, named by what it changed.
class GridStyleCommands
{
public:
    explicit GridStyleCommands(Grid &grid) : m_grid(grid) {}

    // The earliest selected event's font; else the inspected styles' one
    // text font, none when they differ or there are none. Reading makes
    // none of the page's styles.
    static std::optional<QFont> font(const Grid &grid);
    // The inspected styles' one text colour; invalid when they differ or
    // there are none.
    static QColor color(const Grid &grid);
    void changeFontTo(const QFont &font);
    // The inspected styles' text colour.
    void changeColor(const QColor &color);
    // Answers whether selected events took the alignment.
    bool setTextAlignment(TextAlignment alignment);

    // The styles the edited part names, each once; the current page's are
    // made when missing only as `missing` says.
    QList<DisplayStyle *> inspectedStyles(WhenMissing missing);

private:
    // The inspected styles as they stand, for reading: none of the page's
    // are made or dropped.
    static QList<DisplayStyle *> currentInspectedStyles(const Grid &grid);

    Grid &m_grid;
};
