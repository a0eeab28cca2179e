#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QCheckBox>

#include <memory>

class BoundValue;

// A check box showing a bound boolean: checked, unchecked, or half checked
// for MultipleValues; off for no selection or a key that does not apply. A
// click writes its new state to the binding.
class BoundCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    BoundCheckBox(const QString &title, std::unique_ptr<BoundValue> value, QWidget *parent = nullptr);
    ~BoundCheckBox() override;

    void showBoundValue();

private:
    std::unique_ptr<BoundValue> m_value;
    BindingObservation m_watch;
};
