#pragma once

#include "model/GridCellKind.h"

#include <array>
#include <memory>
#include <optional>

class DisplayStyle;
class Grid;
class ManagedObject;
class ManagedObjectContext;

// A grid's four temporary inspection styles, one per kind of cell: clones of
// the kind's master kept in the document's scratch context, made on first use
// and given the master's look again each time they are to stand for cells.
// Bound to the grid with a type code, a clone stands for the cells of its
// kind without an own style, on the current page (types 1 to 4) or among the
// selected days (5 to 8), and reports its changes to the grid; each change
// unbinds it. The clones go with the grid's working state.
class GridTemporaryStyles
{
public:
    // What a bound clone stands for.
    enum class Standing {
        PageCells,
        SelectedCells,
    };
    struct Role
    {
        GridCellKind kind;
        Standing standing;
    };

    explicit GridTemporaryStyles(Grid &grid) : m_grid(grid) {}
    ~GridTemporaryStyles();
    GridTemporaryStyles(const GridTemporaryStyles &) = delete;
    GridTemporaryStyles &operator=(const GridTemporaryStyles &) = delete;

    // In-interval 1 and 5, out-of-interval 2 and 6, title 3 and 7, day names
    // 4 and 8.
    static int typeCode(Role role);
    // Nothing for a code outside 1 to 8.
    static std::optional<Role> roleOfType(int type);

    // A new style in `context` with the look (values and picture) of
    // `style`; null without a context or for a deleted style.
    static DisplayStyle *clone(const DisplayStyle &style, ManagedObjectContext *context);
    // The document's scratch context; null (and a log line) without one.
    ManagedObjectContext *scratchContext() const;

    // The kind's clone as it is; null before it is made.
    DisplayStyle *style(GridCellKind kind) const;
    // The kind's clone with its master's look, made first; null without a
    // master or a scratch context.
    DisplayStyle *refreshed(GridCellKind kind);
    // Refreshed and bound for `standing`.
    DisplayStyle *bound(GridCellKind kind, Standing standing);
    void unbind(GridCellKind kind);
    void unbindAll();
    void deleteAll();

private:
    Grid &m_grid;
    std::array<std::weak_ptr<ManagedObject>, AllGridCellKinds.size()> m_styles;
};
