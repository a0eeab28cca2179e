#pragma once

#include "elements/items/UndoableEdit.h"

#include <optional>

class Grid;

// The form of the setters that change which month a grid shows (its start
// offset, date and mode), for the length of a scope. A user's change is one
// undo step named by `actionNameKey` that the store records, inside the
// grid's page-change hooks: the day layouts of the month left behind are
// tidied before it, those of the new month made after. While the grid reads a
// dictionary or its registration is suppressed, only the value changes.
class [[nodiscard]] PageMovingChange
{
public:
    PageMovingChange(Grid &grid, const char *actionNameKey);
    ~PageMovingChange();
    PageMovingChange(const PageMovingChange &) = delete;
    PageMovingChange &operator=(const PageMovingChange &) = delete;

    // Whether the change is the user's, with its step and hooks.
    static bool isUserChange(const Grid &grid);

private:
    Grid &m_grid;
    std::optional<UndoableEdit> m_edit;
};
