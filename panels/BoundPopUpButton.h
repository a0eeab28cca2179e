#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QComboBox>
#include <QList>
#include <QPair>

#include <memory>

class BoundValue;

// A pop-up of choices for a bound whole number (a fill mode, a picture
// mode): each item stands for one value. A marker or a value no item stands
// for shows no item, with the marker's placeholder; no selection or a key
// that does not apply turns it off. Choosing an item writes its value.
class BoundPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    // Each choice is a title (already looked up) and its value.
    BoundPopUpButton(std::unique_ptr<BoundValue> value, const QList<QPair<QString, int>> &choices,
                     QWidget *parent = nullptr);
    ~BoundPopUpButton() override;

    void showBoundValue();

private:
    std::unique_ptr<BoundValue> m_value;
    BindingObservation m_watch;
};
