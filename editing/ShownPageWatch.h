#pragma once

#include "platform/bindings/BindingObservation.h"
#include "platform/bindings/KeyPathObserver.h"
#include "platform/store/KeyObservation.h"

#include <functional>
#include <memory>
#include <vector>

class Calendar;
class CalendarLayout;
class LayoutIntervalPage;

// What a page view shows of a calendar, watched as it changes: the
// calendar's current layout, that layout's zoom and page size, and the
// elements of its current interval page in their stacking order. The layout
// values are bound through key paths from the calendar, so another layout
// or page is followed as the links change; its owner is told after each
// change, undone or not, at once (an undo step or a print run must find the
// view in step with the model before the next event).
class ShownPageWatch
{
public:
    struct Handlers
    {
        // The zoom or the page's size changed, or another layout is shown.
        std::function<void()> geometryChanged;
        // Another layout or page is shown.
        std::function<void()> pageChanged;
        // The shown page's elements or their order changed.
        std::function<void()> elementsChanged;
    };

    ShownPageWatch(Calendar *calendar, Handlers handlers);
    ShownPageWatch(const ShownPageWatch &) = delete;
    ShownPageWatch &operator=(const ShownPageWatch &) = delete;

    Calendar *calendar() const { return m_calendar; }
    // Null while the calendar shows no layout, or the layout no page.
    CalendarLayout *layout() const;
    LayoutIntervalPage *page() const;

private:
    void watch(const QString &keyPath, std::function<void()> changed);
    void attachPage();

    Calendar *m_calendar;
    Handlers m_handlers;
    std::vector<std::unique_ptr<KeyPathObserver>> m_paths;
    std::vector<BindingObservation> m_pathObservations;
    // The page's arrangement is no stored key a path can read: it is watched
    // on the page the path leads to.
    KeyObservation m_pageElements;
};
