#pragma once

#include "platform/store/KeyObservation.h"

#include <functional>
#include <vector>

class Calendar;
class CalendarLayout;
class LayoutIntervalPage;

// What a page view shows of a calendar, watched as it changes: the
// calendar's current layout, that layout's zoom and page size, and the
// elements of its current interval page in their stacking order. The watch
// follows the links as they change (another layout, another page) and tells
// its owner after each change, undone or not.
class ShownPageWatch
{
public:
    struct Handlers
    {
        // The zoom or the page's size changed.
        std::function<void()> geometryChanged;
        // Another layout or page is shown, or the shown page's elements or
        // their order changed.
        std::function<void()> elementsChanged;
    };

    ShownPageWatch(Calendar *calendar, Handlers handlers);
    ShownPageWatch(const ShownPageWatch &) = delete;
    ShownPageWatch &operator=(const ShownPageWatch &) = delete;

    Calendar *calendar() const { return m_calendar; }
    // Null while the calendar shows no layout, or the layout no page.
    CalendarLayout *layout() const { return m_layout; }
    LayoutIntervalPage *page() const { return m_page; }

private:
    void attachLayout();
    void attachPage();

    Calendar *m_calendar;
    Handlers m_handlers;
    CalendarLayout *m_layout = nullptr;
    LayoutIntervalPage *m_page = nullptr;
    KeyObservation m_currentLayout;
    std::vector<KeyObservation> m_layoutKeys;
    KeyObservation m_pageElements;
};
