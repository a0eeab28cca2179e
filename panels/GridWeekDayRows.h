#pragma once

#include "grids/GridWeekDay.h"

#include <QList>
#include <QVariant>

class Grid;

// The week-day rows of the grid pane: one row for each day of the week over
// the inspected grids. A row shows the grids' common name, shown and starts
// values (or MultipleValues), and a change made on it reaches that day of
// every grid as one undo step. A day cannot be hidden where it is the last
// shown day of any one grid.
class GridWeekDayRows
{
public:
    struct Row
    {
        int dayOfWeek = 0;
        QVariant name;
        QVariant shown;
        QVariant starts;
        // False when hiding the day would leave a grid without a shown day.
        bool canHide = true;
    };

    explicit GridWeekDayRows(QList<Grid *> grids = {}) : m_grids(std::move(grids)) {}

    const QList<Grid *> &grids() const { return m_grids; }
    // In the column order of the first grid, from its first day; none
    // without grids.
    QList<Row> rows() const;

    // False, and nothing changed, for a hide the guard refuses.
    bool setShown(int dayOfWeek, bool shown);
    void setStarts(int dayOfWeek, bool starts);
    void setName(int dayOfWeek, const QString &name);
    void syncNames(WeekDayNameSource source);

private:
    QList<GridWeekDay *> daysOfWeek(int dayOfWeek) const;
    bool isLastShownDay(int dayOfWeek) const;
    // Each day's setter registers its own named step; together they are one.
    void changeAll(int dayOfWeek, const std::function<void(GridWeekDay &)> &change);

    QList<Grid *> m_grids;
};
