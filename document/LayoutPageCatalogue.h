#pragma once

#include "platform/values/CalendarDate.h"

#include <QHash>

class CalendarLayout;
class LayoutIntervalPage;

// A layout's interval pages by the day they start on, for the lookups of
// every page change. Rebuilt from the layout's pages on first use after they
// changed behind its back (opening, undo); the layout's own additions go in
// as it makes them, so making many pages stays linear.
class LayoutPageCatalogue
{
public:
    explicit LayoutPageCatalogue(const CalendarLayout &layout);
    LayoutPageCatalogue(const LayoutPageCatalogue &) = delete;
    LayoutPageCatalogue &operator=(const LayoutPageCatalogue &) = delete;

    void catalogIntervalPages() const;
    void invalidate() { m_built = false; }
    void add(LayoutIntervalPage *page);

    // The page that starts on the day of `date`; null when there is none.
    LayoutIntervalPage *intervalPageForDate(const CalendarDate &date) const;
    // The page of the interval before the one holding `date`, else the one
    // after it, else the page nearest in time (the earlier one on a tie);
    // null for a layout without pages.
    LayoutIntervalPage *intervalPageClosestToDate(const CalendarDate &date) const;

private:
    const QHash<CalendarDate, LayoutIntervalPage *> &pages() const;

    const CalendarLayout &m_layout;
    mutable QHash<CalendarDate, LayoutIntervalPage *> m_pagesByDate;
    mutable bool m_built = false;
};
