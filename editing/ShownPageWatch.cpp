#include "editing/ShownPageWatch.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/LayoutIntervalPage.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"

namespace {

// Told once the change is made, not before.
KeyObserverList::Callback afterChange(std::function<void()> handler)
{
    return [handler = std::move(handler)](const KeyChange &change) {
        if (!change.prior)
            handler();
    };
}

} // namespace

ShownPageWatch::ShownPageWatch(Calendar *calendar, Handlers handlers)
    : m_calendar(calendar)
    , m_handlers(std::move(handlers))
{
    if (!m_calendar)
        return;
    m_currentLayout = m_calendar->observeKey(CurrentLayoutKey, afterChange([this] {
        attachLayout();
        m_handlers.geometryChanged();
        m_handlers.elementsChanged();
    }));
    attachLayout();
}

void ShownPageWatch::attachLayout()
{
    m_layoutKeys.clear();
    m_layout = dynamic_cast<CalendarLayout *>(m_calendar->currentLayout());
    if (m_layout) {
        const CalendarLayout::Attributes &keys = CalendarLayout::keys();
        for (const QString &key : {keys.scale.name(), keys.width.name(), keys.height.name()})
            m_layoutKeys.push_back(m_layout->observeKey(key, afterChange([this] { m_handlers.geometryChanged(); })));
        m_layoutKeys.push_back(m_layout->observeKey(CurrentIntervalPageKey, afterChange([this] {
            attachPage();
            m_handlers.elementsChanged();
        })));
    }
    attachPage();
}

void ShownPageWatch::attachPage()
{
    m_page = m_layout ? m_layout->currentIntervalPage() : nullptr;
    m_pageElements = m_page ? m_page->observeKey(ArrangedDisplayItemsKey,
                                                 afterChange([this] { m_handlers.elementsChanged(); }))
                            : KeyObservation();
}
