#include "grids/GridWeekDayCatalogue.h"

#include "grids/GridWeekDay.h"

#include <algorithm>

namespace {

// Sorted by day of week, then begun at the first day on or after `startDay`.
QList<GridWeekDay *> inColumnOrder(QList<GridWeekDay *> days, int startDay)
{
    std::sort(days.begin(), days.end(),
              [](const GridWeekDay *a, const GridWeekDay *b) { return a->dayOfWeek() < b->dayOfWeek(); });
    const auto first = std::find_if(days.begin(), days.end(),
                                    [startDay](const GridWeekDay *day) { return day->dayOfWeek() >= startDay; });
    std::rotate(days.begin(), first, days.end());
    return days;
}

} // namespace

GridWeekDayCatalogue::GridWeekDayCatalogue(const QList<GridWeekDay *> &days)
{
    QList<GridWeekDay *> shown;
    for (GridWeekDay *day : days) {
        if (day->starts())
            m_start = day;
        if (day->shown())
            shown.append(day);
    }
    if (!m_start)
        return;
    m_all = inColumnOrder(days, m_start->dayOfWeek());
    m_shown = inColumnOrder(shown, m_start->dayOfWeek());
}
