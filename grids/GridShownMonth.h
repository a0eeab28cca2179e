#pragma once

#include "model/StoredDay.h"
#include "platform/values/CalendarDate.h"

#include <QString>

class Grid;

// The month a grid shows by its start rules, and the whole weeks a month
// grid draws around it.
//
// Start mode PageMonthStart shows the month of the page on show moved by the
// start offset; OwnDateStart the month of the grid's own start date, kept as
// "%Y%m%d" (StoredDay). Where the stored values pick no month (a start date
// that does not read, an offset beyond the calendar's years, an unknown
// mode) the grid shows the page's month rather than nothing, and says why in
// the log once.
//
// The drawn weeks begin on the grid's week start day, or on the next shown
// day when that one is hidden, and end on the last shown day of the week
// that holds the month's last day.
class GridShownMonth
{
public:
    explicit GridShownMonth(Grid &grid);
    GridShownMonth(const GridShownMonth &) = delete;
    GridShownMonth &operator=(const GridShownMonth &) = delete;

    // The grid's own start date: the stored day; with none stored, or one
    // that does not read, the page's first day (nothing is stored by
    // reading). Null off a layout with nothing stored.
    CalendarDate startDate() const;
    // Stores the page's first day as the start date when none is stored, so
    // that the grid keeps the month it shows from then on; the change under
    // way records it.
    void fixStartDate();
    void storeStartDate(const CalendarDate &date) { m_startDay.store(date); }
    StoredDay &startDay() { return m_startDay; }
    const StoredDay &startDay() const { return m_startDay; }

    // The first day of the month that start mode `mode` picks; null when it
    // picks none.
    CalendarDate firstDayOfMonthForMode(int mode) const;
    // The first and the last day of the month shown.
    CalendarDate gridDate() const;
    CalendarDate gridEndDate() const;
    // The first and the last date a month grid draws; null without a shown
    // week day.
    CalendarDate drawingStartDate() const;
    CalendarDate drawingEndDate() const;
    // Whether `date` lies in the month shown.
    bool dateInInterval(const CalendarDate &date) const;

private:
    // Logged once for each new problem.
    void report(const QString &problem) const;

    Grid &m_grid;
    StoredDay m_startDay;
    mutable QString m_lastReported;
};
