#pragma once

#include "platform/values/CalendarDate.h"

class CalendarDocument;
class CalendarLayout;

// The window's commands that move between the current layout's pages: the
// next and previous page, a page of the page pop-up, today's page and the
// go-to-date sheet, and the zoom. Going to a date shows its page and, when a
// grid on that page shows the date, selects that grid alone with the day
// selected in it. Changing pages is the layout's undo step; the zoom is the
// view's and makes none. Without a current layout each does nothing.
class PageNavigation
{
public:
    explicit PageNavigation(CalendarDocument &document)
        : m_document(document)
    {
    }

    void nextLayoutInterval();
    void previousLayoutInterval();
    bool canZoomIn() const;
    bool canZoomOut() const;
    void zoomIn();
    void zoomOut();

    // A tag below 0 is one of the pop-up's commands, not a page.
    void changePageViaIntervalPopUp(int tag);
    void goToToday();
    // False (and nothing changes) when the date has no page.
    bool goToPageForDate(const CalendarDate &date);

    // The go-to-date sheet, offering the calendar's days: as it was left
    // (within them), or preset to a date about two years (monthly), 24 weeks
    // (weekly) or a month (daily) away from the current page, kept within
    // the calendar's range.
    void goToDate();
    void goToEarlierDate() { runGoToDateSheet(earlierDatePreset()); }
    void goToLaterDate() { runGoToDateSheet(laterDatePreset()); }
    CalendarDate earlierDatePreset() const { return presetAway(-1); }
    CalendarDate laterDatePreset() const { return presetAway(1); }
    // Where the calendar's range is edited: the inspector's calendar pane.
    void setCalendarDuration();

private:
    CalendarLayout *layout() const;
    CalendarDate presetAway(int direction) const;
    void runGoToDateSheet(const CalendarDate &preset);

    CalendarDocument &m_document;
};
