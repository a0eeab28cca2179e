#pragma once

#include <QByteArray>

class Grid;

// The look a grid starts with and goes back to, by its gridType: the
// document's saved default look of month grids or of mini calendars, else
// the built-in one (ElementAppearance). Other kinds keep the built-in look.
class GridAppearance
{
public:
    // The built-in look, then the saved default; no undo steps of the grid's own.
    static void setupAppearanceAfterInsert(Grid &grid);
    // The saved default, else the built-in look; no undo steps of the grid's own.
    static void restoreToDefaultAppearance(Grid &grid);

private:
    // Empty when none is saved for the grid's kind.
    static QByteArray savedDefaultAppearance(const Grid &grid);
};
