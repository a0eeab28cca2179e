/*
 * Puts a grid's week days in column order once, in the constructor, and answers all later
 * questions from that result. Two lists hold the columns, all and shown, and a table of flags by
 * day of week serves the searches for shown days. The date methods count steps on those flags and
 * then add them to the date. The catalogue keeps plain pointers it does not own and a snapshot of
 * what was shown, so it has to be built again when the week days change.
 */
#include "grids/GridWeekDayCatalogue.h"

#include "grids/GridWeekDay.h"
#include "grids/GridsLogging.h"

#include <algorithm>

namespace {

constexpr int CatalogueDaysInWeek = 7;

// Sorted by day of week, then begun at the first day on or after `startDay`.
QList<GridWeekDay *> inColumnOrder(QList<GridWeekDay *> days, int startDay)
{
    std::sort(days.begin(), days.end(),
              [](const GridWeekDay *a, const GridWeekDay *b) { return a->dayOfWeek() < b->dayOfWeek(); });
    // With start day 1 and all seven days, the sorted 0 to 6 becomes 1, 2, 3, 4, 5, 6, 0. When no
    // day is on or after the start, as with start 6 and only 1 to 5 shown, `first` is the end and
    // the rotation changes nothing: the columns begin at 1, the next shown day after Saturday.
    const auto first = std::find_if(days.begin(), days.end(),
                                    [startDay](const GridWeekDay *day) { return day->dayOfWeek() >= startDay; });
    std::rotate(days.begin(), first, days.end());
    return days;
}

int dayOfWeekOr(const QList<GridWeekDay *> &days, bool last, int none)
{
    if (days.isEmpty())
        return none;
    return (last ? days.last() : days.first())->dayOfWeek();
}

int wrappedDayOfWeek(int day)
{
    // The remainder of a negative number is negative in C++, hence the second round: -1 gives -1,
    // then 6, and 6 stays 6. A day of 7 gives 0.
    return ((day % CatalogueDaysInWeek) + CatalogueDaysInWeek) % CatalogueDaysInWeek;
}

} // namespace

GridWeekDayCatalogue::GridWeekDayCatalogue(const QList<GridWeekDay *> &days)
{
    QList<GridWeekDay *> shown;
    for (GridWeekDay *day : days) {
        // If several days are marked, the last one in the given list becomes the start.
        if (day->starts())
            m_start = day;
        if (day->shown())
            shown.append(day);
    }
    // Leaves both lists empty and all flags false, so the searches below find no shown day.
    if (!m_start)
        return;
    m_all = inColumnOrder(days, m_start->dayOfWeek());
    m_shown = inColumnOrder(shown, m_start->dayOfWeek());
    // The range check guards the array only; a day outside 0 to 6 stays in the lists but is not
    // found by the flag searches.
    for (const GridWeekDay *day : m_shown)
        if (day->dayOfWeek() >= 0 && day->dayOfWeek() < CatalogueDaysInWeek)
            m_isShown[size_t(day->dayOfWeek())] = true;
}

int GridWeekDayCatalogue::weekStartDayOfWeek() const
{
    return m_start ? m_start->dayOfWeek() : 0;
}

int GridWeekDayCatalogue::firstDayOfWeek() const
{
    return dayOfWeekOr(m_all, false, 0);
}

int GridWeekDayCatalogue::lastDayOfWeek() const
{
    return dayOfWeekOr(m_all, true, CatalogueDaysInWeek - 1);
}

int GridWeekDayCatalogue::firstVisibleDayOfWeek() const
{
    return dayOfWeekOr(m_shown, false, 0);
}

int GridWeekDayCatalogue::lastVisibleDayOfWeek() const
{
    return dayOfWeekOr(m_shown, true, CatalogueDaysInWeek - 1);
}

bool GridWeekDayCatalogue::isShownDayOfWeek(int dayOfWeek) const
{
    return dayOfWeek >= 0 && dayOfWeek < CatalogueDaysInWeek && m_isShown[size_t(dayOfWeek)];
}

int GridWeekDayCatalogue::stepsToShownDay(int dayOfWeek, int direction) const
{
    // Starts at 1, so the day itself is tried last, after a full week. With Monday to Friday
    // shown, going on from Friday (5) tries 6, 0 and 1 and answers 3; with only Wednesday shown,
    // going on from Wednesday answers 7.
    for (int steps = 1; steps <= CatalogueDaysInWeek; ++steps)
        if (isShownDayOfWeek(wrappedDayOfWeek(dayOfWeek + direction * steps)))
            return steps;
    return 0;
}

int GridWeekDayCatalogue::offsetToPriorVisibleDayOfWeekFromDayOfWeek(int dayOfWeek) const
{
    // The test comes first because stepsToShownDay never tries zero steps and would answer the
    // shown day before this one.
    return isShownDayOfWeek(dayOfWeek) ? 0 : -stepsToShownDay(dayOfWeek, -1);
}

int GridWeekDayCatalogue::offsetToNextVisibleDayOfWeekFromDayOfWeek(int dayOfWeek) const
{
    return isShownDayOfWeek(dayOfWeek) ? 0 : stepsToShownDay(dayOfWeek, 1);
}

CalendarDate GridWeekDayCatalogue::nextVisibleCalendarDateAfterDate(const CalendarDate &date) const
{
    // A null date counts as 0 steps, the same answer as when no day is shown, so both cases end in
    // the null result and the log line.
    const int steps = date.isNull() ? 0 : stepsToShownDay(date.dayOfWeek(), 1);
    const CalendarDate next = steps > 0 ? date.dateByAddingDays(steps) : CalendarDate();
    if (next.isNull())
        qCWarning(gridsLog, "nextVisibleCalendarDateAfterDate returning nil for date %s",
                  qPrintable(date.descriptionNoTimeZone()));
    return next;
}

CalendarDate GridWeekDayCatalogue::priorVisibleCalendarDateBeforeDate(const CalendarDate &date) const
{
    const int steps = date.isNull() ? 0 : stepsToShownDay(date.dayOfWeek(), -1);
    const CalendarDate prior = steps > 0 ? date.dateByAddingDays(-steps) : CalendarDate();
    if (prior.isNull())
        qCWarning(gridsLog, "priorVisibleCalendarDateBeforeDate returning nil for date %s",
                  qPrintable(date.descriptionNoTimeZone()));
    return prior;
}

CalendarDate GridWeekDayCatalogue::lastVisibleDayOfWeekForDate(const CalendarDate &date) const
{
    if (date.isNull())
        return {};
    const int day = date.dayOfWeek();
    const int last = lastVisibleDayOfWeek();
    // The added week serves a last column whose number is below the date's. With all days shown
    // from Monday the last is Sunday (0): for Wednesday 0 - 3 + 7 = 4 days on. With Friday (5)
    // last, Wednesday gives 5 - 3 = 2.
    return date.dateByAddingDays(last - day + (day > last ? CatalogueDaysInWeek : 0));
}

CalendarDate GridWeekDayCatalogue::earliestVisibleDayInWeekBeforeDate(const CalendarDate &date) const
{
    if (date.isNull())
        return {};
    // With no shown day the offset is 0 and the date comes back unchanged.
    return date.dateByAddingDays(offsetToPriorVisibleDayOfWeekFromDayOfWeek(date.dayOfWeek()));
}

CalendarDate GridWeekDayCatalogue::firstDrawnDateOfWeek(const CalendarDate &date) const
{
    return drawnWeekEdge(date, WeekEdge::First);
}

CalendarDate GridWeekDayCatalogue::lastDrawnDateOfWeek(const CalendarDate &date) const
{
    return drawnWeekEdge(date, WeekEdge::Last);
}

CalendarDate GridWeekDayCatalogue::drawnWeekEdge(const CalendarDate &date, WeekEdge edge) const
{
    // Answers before the searches below, which would write a log line for a grid with no shown
    // columns.
    if (dayCount() == 0)
        return {};
    const int start = weekStartDayOfWeek();
    const bool first = edge == WeekEdge::First;
    const CalendarDate day = first ? date.firstDayOfWeekWithWeekStartDay(start) : date.lastDayOfWeekWithWeekStartDay(start);
    if (day.isNull() || isShownDayOfWeek(day.dayOfWeek()))
        return day;
    // Searches inward from the edge, so a shown day is met before the week is left. With the week
    // from Sunday and Monday to Friday shown, the first edge moves on one day to Monday and the
    // last moves back one day to Friday.
    return first ? nextVisibleCalendarDateAfterDate(day) : priorVisibleCalendarDateBeforeDate(day);
}

GridWeekDay *GridWeekDayCatalogue::shownWeekDay(int column) const
{
    return column >= 0 && column < m_shown.size() ? m_shown.at(column) : nullptr;
}

GridWeekDay *GridWeekDayCatalogue::weekDayOfWeek(int dayOfWeek) const
{
    // Compares day numbers because the list is turned to the start day, so a position in it is not
    // a day of week.
    const auto found = std::find_if(m_all.cbegin(), m_all.cend(),
                                    [dayOfWeek](const GridWeekDay *day) { return day->dayOfWeek() == dayOfWeek; });
    return found != m_all.cend() ? *found : nullptr;
}

CalendarDate GridWeekDayCatalogue::dateOfColumn(int column, const CalendarDate &start) const
{
    const GridWeekDay *day = shownWeekDay(column);
    if (!day || start.isNull())
        return {};
    // With the week starting on Monday (1), Wednesday's column gives 3 - 1 = 2 days after `start`,
    // and Sunday's gives 0 - 1 = -1, the day before it. Hidden columns do not shift the result,
    // since it counts days of the week and not columns.
    return start.dateByAddingDays(day->dayOfWeek() - weekStartDayOfWeek());
}
