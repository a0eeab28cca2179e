#pragma once

#include "platform/bindings/BindingObservation.h"

#include <functional>
#include <memory>

// The observers of one bound value. A binding inside a key path tells its
// owner at once, so that links re-attach before anyone reads; the binding a
// view holds tells it once at the end of the event-loop turn, however many
// changes the turn made, so a view re-reads at most once per turn.
class BoundValueObservers
{
public:
    enum Delivery {
        AtOnce,
        OncePerTurn,
    };

    explicit BoundValueObservers(Delivery delivery) : m_delivery(delivery) {}

    [[nodiscard]] BindingObservation add(std::function<void()> changed);
    void changed();

private:
    struct State;
    static void tell(const State &state);

    Delivery m_delivery;
    std::shared_ptr<State> m_state;
};
