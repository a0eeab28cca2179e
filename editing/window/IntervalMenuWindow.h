#pragma once

#include <QList>
#include <QString>

class CalendarLayout;

// Which pages the page pop-up lists. A layout of up to 36 pages lists them
// all; a longer one lists a window around the current page: from 18 months
// (weekly: 18 weeks, daily: 20 days) before it, or from the calendar's start,
// to 36 months (weekly: 36 weeks, daily: 40 days) after that first page, or
// to the calendar's end. Items then move the window earlier or later.
struct IntervalMenuWindow
{
    struct Page
    {
        int number = 0;
        QString name;
    };

    // Pages before the window: the "earlier" item is offered.
    bool hasEarlierPages = false;
    bool hasLaterPages = false;
    QList<Page> pages;

    static constexpr int LongLayoutPageCount = 36;

    // The window around the layout's current page (its first page when the
    // current one is none).
    static IntervalMenuWindow forLayout(const CalendarLayout &layout);
};
