#pragma once

#include "grids/GridWeekDay.h"

#include <QList>
#include <QVariantList>

class Grid;

// The seven week days of a grid (its "days"): made with the grid, written and
// read as a list of their dictionary forms, renamed together. Changes of the
// relationship made here raise the grid's week-day flag, so that the grid
// does not take them for a user's edit.
class GridWeekDaySet
{
public:
    explicit GridWeekDaySet(Grid &grid) : m_grid(grid) {}
    GridWeekDaySet(const GridWeekDaySet &) = delete;
    GridWeekDaySet &operator=(const GridWeekDaySet &) = delete;

    // In no particular order.
    QList<GridWeekDay *> days() const;
    void add(GridWeekDay *day);
    void remove(GridWeekDay *day);

    // Sunday to Saturday, all shown, the week starting on Sunday.
    void insertWeek();
    // Their dictionary forms, Sunday first.
    QVariantList representations() const;
    // Replaces every week day by one made from each entry, named after the
    // calendar. A list that is not one entry for each day of the week is
    // refused whole (false, and a log line), and a week that does not start
    // on exactly one day starts on the first that claims to, else on Sunday.
    bool replace(const QVariantList &entries);
    void syncNames(WeekDayNameSource source);

private:
    GridWeekDay *insertDay();
    // The others stop starting it.
    void startWeekOn(int dayOfWeek);

    Grid &m_grid;
};
