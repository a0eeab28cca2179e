/*
 * Follows a calendar's current layout and page and calls the owner's handlers when they change.
 * Key paths from the calendar report the layout's scale and size and the current page. The page's
 * elements are observed on the page object itself, so that observation has to be moved each time
 * the path leads to another page.
 */
#include "editing/ShownPageWatch.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/LayoutIntervalPage.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/store/KeyChange.h"

namespace {

// Puts the current layout's key in front and joins with dots, so each path starts at the calendar.
QString pathFromCalendar(const QStringList &keys)
{
    return (QStringList{CurrentLayoutKey} + keys).join(QLatin1Char('.'));
}

} // namespace

ShownPageWatch::ShownPageWatch(Calendar *calendar, Handlers handlers)
    : m_calendar(calendar)
    , m_handlers(std::move(handlers))
{
    // Without a calendar nothing is observed, no handler is called, and layout() and page() give
    // null.
    if (!m_calendar)
        return;
    // A path is told when any link on it changes: another layout reaches the
    // geometry's handler through each of these.
    const CalendarLayout::Attributes &keys = CalendarLayout::keys();
    for (const QString &key : {keys.scale.name(), keys.width.name(), keys.height.name()})
        watch(pathFromCalendar({key}), [this] { m_handlers.geometryChanged(); });
    // The new page is attached first, so its elements are already watched when the owner hears of
    // it.
    watch(pathFromCalendar({CurrentIntervalPageKey}), [this] {
        attachPage();
        m_handlers.pageChanged();
    });
    // The first page is attached without a call to pageChanged; the owner reads the starting state
    // itself.
    attachPage();
}

CalendarLayout *ShownPageWatch::layout() const
{
    return m_calendar ? dynamic_cast<CalendarLayout *>(m_calendar->currentLayout()) : nullptr;
}

LayoutIntervalPage *ShownPageWatch::page() const
{
    const CalendarLayout *shown = layout();
    return shown ? shown->currentIntervalPage() : nullptr;
}

void ShownPageWatch::watch(const QString &keyPath, std::function<void()> changed)
{
    // Held by pointer, so an observer keeps its address when the vector grows. The observations
    // are declared after the observers and are therefore destroyed before them.
    auto &path = m_paths.emplace_back(std::make_unique<KeyPathObserver>(KeyPathLink(m_calendar), keyPath));
    m_pathObservations.push_back(path->observe(std::move(changed)));
}

void ShownPageWatch::attachPage()
{
    LayoutIntervalPage *shown = page();
    // The assignment replaces the observation of the page shown before; with no page an empty one
    // takes its place.
    m_pageElements = shown ? shown->observeKey(ArrangedDisplayItemsKey,
                                               [this](const KeyChange &change) {
                                                   // A notice marked prior is passed over, so one
                                                   // change is not told twice.
                                                   if (!change.prior)
                                                       m_handlers.elementsChanged();
                                               })
                           : KeyObservation();
}
