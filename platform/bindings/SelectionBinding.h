#pragma once

#include "platform/bindings/BindingOptions.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/BoundValueObservers.h"
#include "platform/store/KeyObservation.h"

#include <QString>

#include <memory>

class SelectedObjectValues;
class SelectionController;

// The rest of a key path read over the objects of a selection controller,
// following its content: their common value (or a marker), or the list of
// their values. See SelectionController.
class SelectionBinding : public BoundValue
{
public:
    enum Answer {
        CommonValue,
        EveryValue,
    };

    SelectionBinding(const SelectionController &controller, QString path, Answer answer, BindingOptions options);
    ~SelectionBinding() override;

    QVariant value() const override;
    // One undo step over the objects that have the key; a list of values
    // is never written.
    void setValue(const QVariant &value) override;
    [[nodiscard]] BindingObservation observe(std::function<void()> changed) override;

private:
    void follow();
    QVariant commonValue() const;
    QVariantList everyValue() const;

    const SelectionController &m_controller;
    std::weak_ptr<const void> m_controllerLifetime;
    QString m_path;
    Answer m_answer;
    BindingOptions m_options;
    KeyObservation m_contentObservation;
    std::unique_ptr<SelectedObjectValues> m_values;
    BoundValueObservers m_observers{BoundValueObservers::AtOnce};
};
