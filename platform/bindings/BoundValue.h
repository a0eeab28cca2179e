#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QVariant>

#include <functional>

// A view's side of a binding to an object and a key path: the value the view
// shows, writes back and watches. The key-path observer and the selection
// controller answer it for the views they bind; the value may be a
// BindingMarker instead of a real one.
class BoundValue
{
public:
    virtual ~BoundValue() = default;

    virtual QVariant value() const = 0;
    virtual void setValue(const QVariant &value) = 0;
    // `changed` is called after a change of the value until the answer is
    // dropped: at once inside a key path, once per event-loop turn for the
    // bound value a view holds (bindValue()).
    [[nodiscard]] virtual BindingObservation observe(std::function<void()> changed) = 0;
    // Whether the view takes input now: not with nothing selected nor for a
    // key that does not apply; the binding's options may narrow it.
    virtual bool isEditable() const;
};
