/*
 * Computes a range of dates around the current page, cuts it to the calendar's start and end, then
 * walks it in steps of one interval to collect page numbers and names. The flags for pages outside
 * the range are set only where an end was not cut.
 */
#include "editing/window/IntervalMenuWindow.h"

#include "document/CalendarLayout.h"
#include "model/Calendar.h"

#include <algorithm>

namespace {

struct WindowSpan
{
    int monthsBefore;
    int daysBefore;
    int monthsLong;
    int daysLong;
    int stepMonths;
    int stepDays;
};

// Interval 1 steps by weeks, 2 by days and any other value by months. By months, a current page of
// June 2020 gives December 2018 to December 2021.
WindowSpan spanOfInterval(int interval)
{
    switch (interval) {
    case 1:
        return {0, -126, 0, 252, 0, 7};
    case 2:
        return {0, -20, 0, 40, 0, 1};
    default:
        return {-18, 0, 36, 0, 1, 0};
    }
}

} // namespace

IntervalMenuWindow IntervalMenuWindow::forLayout(const CalendarLayout &layout)
{
    IntervalMenuWindow window;
    const Calendar *calendar = layout.calendar();
    const int count = layout.layoutPageCount();
    if (!calendar || count <= 0)
        return window;
    const CalendarDate start = calendar->startDate();
    const CalendarDate end = calendar->endDate();
    const bool listsAll = count <= LongLayoutPageCount;
    const WindowSpan span = spanOfInterval(layout.layoutInterval());
    // A current page of -1 becomes page 0. The check on count above keeps the upper bound from
    // falling below 0.
    const CalendarDate current = layout.dateOfIntervalWithPageNumber(std::clamp(layout.currentPage(), 0, count - 1));

    CalendarDate first = current.dateByAddingComponents(0, span.monthsBefore, span.daysBefore);
    if (listsAll || first.compareIgnoringTime(start) < 0)
        first = start;
    else
        window.hasEarlierPages = layout.pageNumberOfIntervalWithDate(first) > 0;
    // Measured from the first date after it was cut, so a window at the calendar's start keeps its
    // full length.
    CalendarDate last = first.dateByAddingComponents(0, span.monthsLong, span.daysLong);
    if (listsAll || last.compareIgnoringTime(end) > 0)
        last = end;
    else
        window.hasLaterPages = count - layout.pageNumberOfIntervalWithDate(last) - 1 > 0;

    for (CalendarDate day = first; day.compareIgnoringTime(last) <= 0;
         day = day.dateByAddingComponents(0, span.stepMonths, span.stepDays))
        window.pages.append({layout.pageNumberOfIntervalWithDate(day), layout.nameOfIntervalWithDate(day)});
    return window;
}
