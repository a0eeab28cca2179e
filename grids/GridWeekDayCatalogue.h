#pragma once

#include <QList>

class GridWeekDay;

// A grid's week days in column order: sorted by day of week and turned so
// that the columns begin at the day that starts the week (or, when that day
// is hidden, at the next shown one) and wrap past Saturday. Without a start
// day there are no columns. Made again whenever a week day is shown, hidden,
// renamed or made the first.
class GridWeekDayCatalogue
{
public:
    GridWeekDayCatalogue() = default;
    explicit GridWeekDayCatalogue(const QList<GridWeekDay *> &days);

    const QList<GridWeekDay *> &allWeekDaysByIndex() const { return m_all; }
    const QList<GridWeekDay *> &shownWeekDaysByIndex() const { return m_shown; }
    // The week day whose starts is set; null when none is.
    GridWeekDay *weekStartDay() const { return m_start; }
    // The shown columns.
    int dayCount() const { return int(m_shown.size()); }

private:
    QList<GridWeekDay *> m_all;
    QList<GridWeekDay *> m_shown;
    GridWeekDay *m_start = nullptr;
};
