#pragma once

#include "platform/values/CalendarDate.h"

#include <QList>

#include <array>

class GridWeekDay;

// A grid's week days in column order: sorted by day of week and turned so
// that the columns begin at the day that starts the week (or, when that day
// is hidden, at the next shown one) and wrap past Saturday. Without a start
// day there are no columns. Made again whenever a week day is shown, hidden,
// renamed or made the first.
//
// It also answers the date questions of the columns: which day of the week a
// column is, and the shown day before or after a date. Days of the week are
// 0 = Sunday ... 6 = Saturday.
class GridWeekDayCatalogue
{
public:
    GridWeekDayCatalogue() = default;
    explicit GridWeekDayCatalogue(const QList<GridWeekDay *> &days);

    const QList<GridWeekDay *> &allWeekDaysByIndex() const { return m_all; }
    const QList<GridWeekDay *> &shownWeekDaysByIndex() const { return m_shown; }
    // The week day whose starts is set; null when none is.
    GridWeekDay *weekStartDay() const { return m_start; }
    // Its day of week; Sunday when none starts the week.
    int weekStartDayOfWeek() const;
    // The shown columns.
    int dayCount() const { return int(m_shown.size()); }

    // The days of week of the first and last of all columns, and of the
    // shown ones; Sunday and Saturday when there are none.
    int firstDayOfWeek() const;
    int lastDayOfWeek() const;
    int firstVisibleDayOfWeek() const;
    int lastVisibleDayOfWeek() const;
    bool isShownDayOfWeek(int dayOfWeek) const;
    // Days from `dayOfWeek` back (a negative count) or on to the nearest
    // shown day of week; 0 when that day is shown or none is.
    int offsetToPriorVisibleDayOfWeekFromDayOfWeek(int dayOfWeek) const;
    int offsetToNextVisibleDayOfWeekFromDayOfWeek(int dayOfWeek) const;

    // The nearest date after (before) `date` that falls on a shown day of
    // the week, a week away when only that day is shown. Null (and a log
    // line) when no day is shown or the date is null.
    CalendarDate nextVisibleCalendarDateAfterDate(const CalendarDate &date) const;
    CalendarDate priorVisibleCalendarDateBeforeDate(const CalendarDate &date) const;
    // The date of the last shown column of the week that holds `date`,
    // counting the week from its start day.
    CalendarDate lastVisibleDayOfWeekForDate(const CalendarDate &date) const;
    // `date` when its day is shown, else the nearest shown day before it.
    CalendarDate earliestVisibleDayInWeekBeforeDate(const CalendarDate &date) const;
    // The first (last) day of the week from the start day that holds `date`,
    // or the nearest shown day inside that week when it is hidden: the
    // first (last) date a grid draws of that week. Null without a shown day.
    CalendarDate firstDrawnDateOfWeek(const CalendarDate &date) const;
    CalendarDate lastDrawnDateOfWeek(const CalendarDate &date) const;

    // The shown week day of column `column`; null outside the columns.
    GridWeekDay *shownWeekDay(int column) const;
    // The week day of `dayOfWeek`, shown or not; null when there is none.
    GridWeekDay *weekDayOfWeek(int dayOfWeek) const;
    // The date a column's day-name look is kept under, counted from the
    // drawing start date `start` by the column's place in the week from its
    // start day (so a column before the start day lies before `start`);
    // null outside the columns.
    CalendarDate dateOfColumn(int column, const CalendarDate &start) const;

private:
    enum class WeekEdge {
        First,
        Last,
    };
    CalendarDate drawnWeekEdge(const CalendarDate &date, WeekEdge edge) const;
    // Steps of `direction` days from `dayOfWeek`, at most a week, to the
    // first shown day; 0 when none is.
    int stepsToShownDay(int dayOfWeek, int direction) const;

    QList<GridWeekDay *> m_all;
    QList<GridWeekDay *> m_shown;
    GridWeekDay *m_start = nullptr;
    std::array<bool, 7> m_isShown{};
};
