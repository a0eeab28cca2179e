/*
 * Turns the window's navigation commands into calls on the document's current layout, which is
 * looked up again for each command, so no pointer to it is kept here. A date comes from the clock
 * or from the go-to-date sheet, and both end in goToPageForDate, which turns the page first and
 * then looks for a grid to select. The sheet can open at a preset that presetAway works out from
 * the current page's start and holds within the calendar.
 */
#include "document/commands/PageNavigation.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/commands/DocumentWindowServices.h"
#include "document/commands/GoToDatePanel.h"
#include "document/commands/GoToDateTargetGrid.h"
#include "elements/tokens/PanelServices.h"
#include "grids/Grid.h"
#include "model/Calendar.h"
#include "platform/values/Clock.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int PresetMonths = 24;
// 24 weeks of 7 days, so the preset falls on the same weekday as the start of the page it is
// counted from.
constexpr int PresetWeeklyDays = 168;
constexpr int PresetDailyDays = 30;

} // namespace

CalendarLayout *PageNavigation::layout() const
{
    return m_document.currentLayout();
}

void PageNavigation::nextLayoutInterval()
{
    if (CalendarLayout *shown = layout())
        shown->nextInterval();
}

void PageNavigation::previousLayoutInterval()
{
    if (CalendarLayout *shown = layout())
        shown->previousInterval();
}

bool PageNavigation::canZoomIn() const
{
    return layout() && layout()->canZoomIn();
}

bool PageNavigation::canZoomOut() const
{
    return layout() && layout()->canZoomOut();
}

void PageNavigation::zoomIn()
{
    if (canZoomIn())
        layout()->zoomIn();
}

void PageNavigation::zoomOut()
{
    if (canZoomOut())
        layout()->zoomOut();
}

void PageNavigation::changePageViaIntervalPopUp(int tag)
{
    if (tag >= 0 && layout())
        layout()->setCurrentPage(tag);
}

void PageNavigation::goToToday()
{
    goToPageForDate(Clock::today());
}

bool PageNavigation::goToPageForDate(const CalendarDate &date)
{
    CalendarLayout *shown = layout();
    const CalendarDate day = date.beginningOfDay();
    if (!shown || !shown->goToPageForDate(day))
        return false;
    // Read only after the page has turned, so these are the new page's items. They come bottom
    // first, and the reversal gives the front-to-back order targetGridForGoToDate expects.
    QList<DisplayItem *> frontToBack = shown->displayItemsOnPage(shown->currentPage());
    std::reverse(frontToBack.begin(), frontToBack.end());
    if (Grid *grid = targetGridForGoToDate(frontToBack, m_document.selectedDisplayItems(), day)) {
        // Replaces the selection that was just used to choose the grid, so the choice has to come
        // before it.
        m_document.setSelectedDisplayItems({grid});
        grid->selectDate(day, SelectionChange::Replace);
    }
    // True even when no grid took the date: the result tells only whether a page was found.
    return true;
}

void PageNavigation::goToDate()
{
    runGoToDateSheet(CalendarDate());
}

void PageNavigation::runGoToDateSheet(const CalendarDate &preset)
{
    DocumentWindowServices *window = m_document.windowServices();
    if (!window || !layout())
        return;
    const Calendar *calendar = m_document.calendar();
    // Without a calendar both ends stay empty dates, and QtGoToDatePanel then leaves its picker's
    // range as it is.
    const GoToDateRequest request{preset, calendar ? calendar->startDate() : CalendarDate(),
                                  calendar ? calendar->endDate() : CalendarDate()};
    if (const std::optional<CalendarDate> chosen = window->goToDatePanel().runGoToDate(request))
        goToPageForDate(*chosen);
}

CalendarDate PageNavigation::presetAway(int direction) const
{
    const CalendarLayout *shown = layout();
    const Calendar *calendar = m_document.calendar();
    if (!shown || !calendar)
        return {};
    const CalendarDate start = shown->currentPageStartDate();
    CalendarDate preset;
    // From a page starting on 1 March 2024, direction -1 gives 1 March 2022 in a monthly layout
    // and 31 January 2024 in a daily one.
    switch (shown->layoutInterval()) {
    case CalendarLayout::Weekly:
        preset = start.dateByAddingDays(direction * PresetWeeklyDays);
        break;
    case CalendarLayout::Daily:
        preset = start.dateByAddingDays(direction * PresetDailyDays);
        break;
    default:
        preset = start.dateByAddingMonths(direction * PresetMonths);
        break;
    }
    // Only the end lying in the direction of the jump is tested. The time of day is ignored, so a
    // preset on the first or last day itself is kept.
    if (direction < 0 && preset.isLessThanIgnoringTime(calendar->startDate()))
        return calendar->startDate();
    if (direction > 0 && preset.isGreaterThanIgnoringTime(calendar->endDate()))
        return calendar->endDate();
    return preset;
}

void PageNavigation::setCalendarDuration()
{
    if (PanelServices *inspectors = PanelServices::current())
        inspectors->goToPaneTab(CalendarInspectorPane, 0, InspectorShow::Force);
}
