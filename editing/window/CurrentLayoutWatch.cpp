/*
 * Follows a document's current layout through two levels of key observation, one on the calendar
 * for a switch of layout and a set on the layout itself that is rebuilt at each switch, both
 * ending in the same callback.
 */
#include "editing/window/CurrentLayoutWatch.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"

CurrentLayoutWatch::CurrentLayoutWatch(CalendarDocument &document, std::function<void()> changed)
    : m_document(document)
    , m_changed(std::move(changed))
{
    if (Calendar *calendar = document.calendar())
        m_currentLayout = calendar->observeKey(CurrentLayoutKey, [this](const KeyChange &) {
            // The document is told first and the keys are reattached next, so the callback finds
            // both already on the new layout.
            m_document.currentLayoutDidChange();
            attachToCurrentLayout();
            m_changed();
        });
    attachToCurrentLayout();
}

void CurrentLayoutWatch::attachToCurrentLayout()
{
    m_layoutKeys.clear();
    CalendarLayout *layout = m_document.currentLayout();
    if (!layout)
        return;
    const auto changed = [this](const KeyChange &) { m_changed(); };
    for (const QString &key : {CalendarLayout::keys().currentPage.name(), CalendarLayout::keys().scale.name(),
                               CalendarLayout::keys().layoutPageCount.name()})
        m_layoutKeys.push_back(layout->observeKey(key, changed));
}
