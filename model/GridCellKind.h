#pragma once

#include "platform/store/RelationshipKey.h"

#include <array>

class ManagedObject;

// The four kinds of cell a grid draws, each with a master display style of
// its own and per-date day layouts that may replace the master.
enum class GridCellKind {
    // The days inside the grid's interval (the month of a month grid).
    InInterval,
    // The days of the first and last week that lie outside it.
    OutOfInterval,
    Title,
    DayName,
};

inline constexpr std::array<GridCellKind, 4> AllGridCellKinds{GridCellKind::InInterval, GridCellKind::OutOfInterval,
                                                              GridCellKind::Title, GridCellKind::DayName};

// A display style's relationship to the grid it is the master of the kind for
// ("gridOwningMasterInIntervalStyle" ...).
const RelationshipKey &masterStyleOwnerKey(GridCellKind kind);
// A day layout's relationship to the grid whose layouts of the kind hold it
// ("gridOwningInIntervalDayLayouts" ...).
const RelationshipKey &dayLayoutOwnerKey(GridCellKind kind);

// Makes `owner` the one grid that holds `object` through the relationships
// `ownerKey` names: with an owner, the other three are emptied first.
void setExclusiveGridOwner(ManagedObject &object, const RelationshipKey &(*ownerKey)(GridCellKind), GridCellKind kind,
                           ManagedObject *owner);
