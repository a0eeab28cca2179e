#include "platform/bindings/BoundValueObservers.h"

#include "platform/runloop/EventLoopTurn.h"

#include <map>
#include <vector>

struct BoundValueObservers::State
{
    std::map<int, std::shared_ptr<std::function<void()>>> callbacks;
    int nextId = 1;
    bool scheduled = false;
};

BindingObservation BoundValueObservers::add(std::function<void()> changed)
{
    if (!m_state)
        m_state = std::make_shared<State>();
    const int id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::make_shared<std::function<void()>>(std::move(changed)));
    return BindingObservation([weak = std::weak_ptr<State>(m_state), id] {
        if (const auto state = weak.lock())
            state->callbacks.erase(id);
    });
}

void BoundValueObservers::changed()
{
    if (!m_state || m_state->callbacks.empty())
        return;
    if (m_delivery == AtOnce) {
        tell(*m_state);
        return;
    }
    if (m_state->scheduled)
        return;
    m_state->scheduled = true;
    EventLoopTurn::atEnd(EventLoopTurn::UpdateBoundViews, [weak = std::weak_ptr<State>(m_state)] {
        if (const auto state = weak.lock()) {
            state->scheduled = false;
            tell(*state);
        }
    });
}

// Callbacks may end observations (or start them): call a snapshot, each kept
// alive while it runs.
void BoundValueObservers::tell(const State &state)
{
    std::vector<std::shared_ptr<std::function<void()>>> snapshot;
    snapshot.reserve(state.callbacks.size());
    for (const auto &entry : state.callbacks)
        snapshot.push_back(entry.second);
    for (const auto &callback : snapshot)
        (*callback)();
}
