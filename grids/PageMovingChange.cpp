#include "grids/PageMovingChange.h"

#include "grids/Grid.h"

PageMovingChange::PageMovingChange(Grid &grid, const char *actionNameKey)
    : m_grid(grid)
{
    if (!isUserChange(grid))
        return;
    m_edit.emplace(grid, grid.customUndoNameRegSuppressed() ? nullptr : actionNameKey);
    m_grid.prePageChange();
}

PageMovingChange::~PageMovingChange()
{
    if (m_edit)
        m_grid.postPageChange();
}

bool PageMovingChange::isUserChange(const Grid &grid)
{
    return grid.registersOwnUndo();
}
