#pragma once

#include "model/GridCellKind.h"

#include <QList>
#include <QString>
#include <QVariantList>

class DayLayout;
class Grid;

// A grid's four sets of day layouts, one per kind of cell, over every date of
// the calendar. Changes made here raise the grid's flag of the set, so that
// the grid does not take them for a user's edit.
class GridDayLayoutSets
{
public:
    explicit GridDayLayoutSets(Grid &grid) : m_grid(grid) {}
    GridDayLayoutSets(const GridDayLayoutSets &) = delete;
    GridDayLayoutSets &operator=(const GridDayLayoutSets &) = delete;

    // The grid's relationship to its layouts of the kind
    // ("inIntervalDayLayouts" ...), also its key in the grid's dictionary form.
    static const QString &layoutsKey(GridCellKind kind);

    // In no particular order.
    QList<DayLayout *> layouts(GridCellKind kind) const;
    bool contains(GridCellKind kind, const DayLayout *layout) const;
    // Taken out of any other set first.
    void add(GridCellKind kind, DayLayout *layout);
    void remove(GridCellKind kind, DayLayout *layout);

    // The layouts' dictionary forms, by date.
    QVariantList representations(GridCellKind kind) const;
    // A new layout for each entry that is a dictionary, added to the set of
    // the kind; the set's layouts stay.
    void read(GridCellKind kind, const QVariantList &entries);

private:
    Grid &m_grid;
};
