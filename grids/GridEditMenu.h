#pragma once

#include <QList>

class DayLayout;
class DisplayStyle;
class Grid;
class ManagedObject;

// The edit menu inside a grid, as the page view hands it on. With days
// selected it acts on their looks: Copy puts the earliest selected day's
// look on the clipboard (its own style, else its master's); Cut and Delete
// give the selected days back to their masters; Paste gives them a copied
// look. Without, it acts on the events selected in the grid through the
// calendar's event clipboard, and Paste puts events on the earliest selected
// day. Each change is one named undo step; each command answers whether it
// acted.
class GridEditMenu
{
public:
    explicit GridEditMenu(Grid &grid) : m_grid(grid) {}

    bool handleCopy();
    bool handleCut();
    bool handleClear();
    bool handlePaste();
    bool canHandleCut() const;
    bool canHandleClear() const { return canHandleCut(); }
    bool canHandlePaste() const;

    // Once the event loop comes round, `events` (those still alive) become
    // the grid's selected events, for a grid still alive.
    static void selectPastedEventsLater(Grid &grid, const QList<ManagedObject *> &events);

private:
    const DisplayStyle *lookOf(const DayLayout &layout) const;
    void giveSelectedDaysBackToMasters(const char *actionNameKey);

    Grid &m_grid;
};
