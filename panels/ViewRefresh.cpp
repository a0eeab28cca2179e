/*
 * Merges refresh requests through one flag: the first schedules a callback and later ones return.
 */
#include "panels/ViewRefresh.h"

#include "platform/runloop/EventLoopTurn.h"

ViewRefresh::ViewRefresh(QObject &view, std::function<void()> refresh)
    : m_view(view)
    , m_refresh(std::move(refresh))
{
}

void ViewRefresh::refreshSoon()
{
    if (m_pending)
        return;
    m_pending = true;
    EventLoopTurn::atEnd(EventLoopTurn::UpdateBoundViews, [this] {
        if (m_pending)
            refreshNow();
    }, &m_view);
}

void ViewRefresh::refreshNow()
{
    // Cleared before the callback runs, so a request made during the refresh schedules another.
    m_pending = false;
    m_refresh();
}
