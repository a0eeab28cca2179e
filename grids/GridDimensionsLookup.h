#pragma once

#include "grids/WhenMissing.h"
#include "platform/values/CalendarDate.h"

#include <QHash>
#include <QList>

#include <optional>

class Grid;
class GridDimensions;

// A grid's row records by month (its "intervalDimensions"), catalogued by
// their date, made when a month is first looked up. Records without a date
// are left out of the catalogue; of two with the same date the later wins.
class GridDimensionsLookup
{
public:
    explicit GridDimensionsLookup(Grid &grid) : m_grid(grid) {}
    GridDimensionsLookup(const GridDimensionsLookup &) = delete;
    GridDimensionsLookup &operator=(const GridDimensionsLookup &) = delete;

    // The relationship, in no particular order.
    QList<GridDimensions *> records() const;
    // The record of the month that begins on `date` (at the beginning of its
    // day); made, dated and added when missing and asked to.
    GridDimensions *recordForDate(const CalendarDate &date, WhenMissing missing);
    // The record of that month if there is one; nothing is made.
    GridDimensions *existingRecordForDate(const CalendarDate &date) const;
    // The catalogue, made first when it is not.
    const QHash<CalendarDate, GridDimensions *> &dimensionsByDate() const;
    void catalogIntervalDimensions() const;
    // The catalogue follows.
    void add(GridDimensions *dimensions);
    void remove(GridDimensions *dimensions);
    // Dropped, to be made again on the next lookup.
    void clear() { m_byDate.reset(); }
    // Whether the relationship is being changed through add() or remove(),
    // which keep the catalogue; any other change (undo) must drop it.
    bool isChanging() const { return m_changing; }

private:
    Grid &m_grid;
    bool m_changing = false;
    // Worked out from the relationship on first use: a cache, not the grid's state.
    mutable std::optional<QHash<CalendarDate, GridDimensions *>> m_byDate;
};
