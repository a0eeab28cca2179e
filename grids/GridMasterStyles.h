#pragma once

#include "model/GridCellKind.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class DisplayStyle;
class Grid;

// The four master display styles of a grid, one per kind of cell: the style
// that draws a cell is its day layout's own, else the master of its kind. A
// style is the master of one kind of one grid at most.
class GridMasterStyles
{
public:
    explicit GridMasterStyles(Grid &grid) : m_grid(grid) {}
    GridMasterStyles(const GridMasterStyles &) = delete;
    GridMasterStyles &operator=(const GridMasterStyles &) = delete;

    // The grid's relationship to its master of the kind
    // ("masterInIntervalDisplayStyle" ...), also its key in the grid's
    // dictionary form.
    static const QString &masterKey(GridCellKind kind);

    DisplayStyle *master(GridCellKind kind) const;
    // The style loses any other master role it had.
    void setMaster(GridCellKind kind, DisplayStyle *style);
    // Which master the style is, by identity.
    std::optional<GridCellKind> kindOf(const DisplayStyle *style) const;

    // A new style for each kind without a master; the title's takes the
    // title's font and colour.
    void insertMissing();
    // The title master takes the font and colour of the title's first
    // character, with no undo step of its own; nothing for an empty title.
    void matchTitleMasterToTitle();
    // Read into the master of the kind, made first when there is none.
    void readMaster(GridCellKind kind, const QVariantMap &dictionary);

private:
    DisplayStyle *insertMaster(GridCellKind kind);

    Grid &m_grid;
};
