#pragma once

#include <QSet>

class CalendarLayout;
class DisplayItem;
class LayoutIntervalPage;

// Makes the interval pages a layout lacks for its interval dates, each from
// the page closest to it: an element that shows on every page, and every
// element of the closest page, stands on the new page too, except an element
// of that page alone that is copied onto new pages (a note): the new page
// gets its own copy, made from its dictionary form. The first pages of a
// layout get every element it has. Pages of dates that are no interval
// dates any more are kept, with what stands on them.
class IntervalPageGenerator
{
public:
    explicit IntervalPageGenerator(CalendarLayout &layout);

    // Answers how many pages were made.
    int generateMissingPages();

private:
    QSet<const DisplayItem *> elementsOnAllPages() const;
    // Without a closest page, the elements on all pages.
    void fillFrom(const LayoutIntervalPage *closest, LayoutIntervalPage &page) const;

    CalendarLayout &m_layout;
    QSet<const DisplayItem *> m_onAllPages;
};
