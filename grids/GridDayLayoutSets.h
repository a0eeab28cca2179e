#pragma once

#include "grids/WhenMissing.h"
#include "model/GridCellKind.h"
#include "platform/values/CalendarDate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

class DayLayout;
class Grid;

// What a lookup of a day layout does about a layout without an own style.
enum class WhenStyleless {
    LeaveStyleless,
    // The layout gets an own style that starts as a copy of its master.
    CopyMaster,
};

// A grid's four sets of day layouts, one per kind of cell, over every date of
// the calendar, each with a catalogue by date made on first use. Changes made
// here raise the grid's flag of the set, so that the grid does not take them
// for a user's edit, and keep the catalogue; any other change of a set (undo,
// a deletion) drops the catalogues through the grid.
class GridDayLayoutSets
{
public:
    explicit GridDayLayoutSets(Grid &grid) : m_grid(grid) {}
    GridDayLayoutSets(const GridDayLayoutSets &) = delete;
    GridDayLayoutSets &operator=(const GridDayLayoutSets &) = delete;

    // The grid's relationship to its layouts of the kind
    // ("inIntervalDayLayouts" ...), also its key in the grid's dictionary form.
    static const QString &layoutsKey(GridCellKind kind);
    // The kind whose relationship `key` is.
    static std::optional<GridCellKind> kindOfLayoutsKey(const QString &key);

    // In no particular order.
    QList<DayLayout *> layouts(GridCellKind kind) const;
    bool contains(GridCellKind kind, const DayLayout *layout) const;
    // Taken out of any other set first.
    void add(GridCellKind kind, DayLayout *layout);
    void remove(GridCellKind kind, DayLayout *layout);

    // The layout of the kind for the day of `date`: made, dated and added
    // when there is none and `missing` asks for it; given an own style copied
    // from the master of the kind when it has none and `styleless` asks for
    // it. Null for a null date, or when there is none and none is made.
    DayLayout *layoutForDate(GridCellKind kind, const CalendarDate &date, WhenMissing missing, WhenStyleless styleless);
    // The layout of the kind for the day of `date` if there is one: nothing
    // is made or changed, only the catalogue may be made.
    DayLayout *existingLayoutForDate(GridCellKind kind, const CalendarDate &date) const;
    // The catalogue of the kind: layouts by the beginning of their day.
    // Layouts without a date are left out; of two with the same date the
    // later one in the set wins.
    const QHash<CalendarDate, DayLayout *> &layoutsByDate(GridCellKind kind) const;
    // Dropped, to be made again on the next lookup (a layout took another
    // date, a set changed behind the catalogues' back).
    void clearCatalogues();

    // The layouts' dictionary forms, by date.
    QVariantList representations(GridCellKind kind) const;
    // A new layout for each entry that is a dictionary with a date that
    // reads, added to the set of the kind; the set's layouts stay.
    void read(GridCellKind kind, const QVariantList &entries);

private:
    void file(GridCellKind kind, DayLayout *layout) const;
    void unfile(GridCellKind kind, const DayLayout *layout);

    Grid &m_grid;
    // Worked out from the sets on first use: a cache, not the grid's state.
    mutable std::array<std::optional<QHash<CalendarDate, DayLayout *>>, 4> m_byDate;
};
