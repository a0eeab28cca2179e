#pragma once

#include "document/LayoutIntervalDates.h"

#include <QStringList>

#include <optional>

class CalendarLayout;

// The interval dates of a layout's pages and their names for the page menu
// ("March 2008", "Week of 3/2/08", "3/4/08"), made from its calendar's range
// on first read and again whenever the layout counts its pages or the
// calendar's month names change. Without a calendar with both ends there
// are none.
class LayoutIntervals
{
public:
    explicit LayoutIntervals(CalendarLayout &layout);
    LayoutIntervals(const LayoutIntervals &) = delete;
    LayoutIntervals &operator=(const LayoutIntervals &) = delete;

    const LayoutIntervalDates &dates() const;
    const QStringList &names() const;
    // Makes both again from the calendar, telling the observers of
    // "intervalDates" and "intervalNames".
    void generate();
    // The range or the interval changed behind the layout's back (undo):
    // both are made again on the next read.
    void invalidate();

    // Null outside the pages.
    QString nameOfInterval(int page) const;
    // The name of the date's page, or the date itself in short form when it
    // has none.
    QString nameOfIntervalWithDate(const CalendarDate &date) const;

private:
    void make() const;
    QString nameOfDate(const CalendarDate &date) const;

    CalendarLayout &m_layout;
    mutable std::optional<LayoutIntervalDates> m_dates;
    mutable QStringList m_names;
};
