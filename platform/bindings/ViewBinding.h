#pragma once

#include "platform/bindings/BindingOptions.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/BoundValueObservers.h"

#include <memory>

class KeyPathLink;
class ValueTransformer;

// The bound value a view holds: an object's key path (KeyPathObserver, which
// also reads through selection controllers) seen through the options' named
// converter, telling the view at most once per event-loop turn. Writes are
// refused while the view should take no input (BindingOptions).
class ViewBinding : public BoundValue
{
public:
    ViewBinding(std::unique_ptr<BoundValue> source, BindingOptions options);
    ~ViewBinding() override;

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    [[nodiscard]] BindingObservation observe(std::function<void()> changed) override;
    bool isEditable() const override;

private:
    std::unique_ptr<BoundValue> m_source;
    BindingOptions m_options;
    const ValueTransformer *m_transformer = nullptr;
    BindingObservation m_sourceObservation;
    BoundValueObservers m_observers{BoundValueObservers::OncePerTurn};
};

// How a view binds `keyPath` of `object` (see KeyPathObserver and
// SelectionController).
std::unique_ptr<BoundValue> bindValue(const KeyPathLink &object, const QString &keyPath, const BindingOptions &options = {});
