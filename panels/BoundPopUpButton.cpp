/*
 * Keeps a combo box in step with a bound number: a change of the model selects the matching item,
 * and a user's choice is written and then read back, so the box ends on what the model holds.
 */
#include "panels/BoundPopUpButton.h"

#include "panels/BoundTextField.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"

BoundPopUpButton::BoundPopUpButton(std::unique_ptr<BoundValue> value, const QList<QPair<QString, int>> &choices,
                                   QWidget *parent)
    : QComboBox(parent)
    , m_value(std::move(value))
{
    for (const auto &[title, choice] : choices)
        addItem(title, choice);
    m_watch = m_value->observe([this] { showBoundValue(); });
    // activated, not currentIndexChanged: only the user's own choices write.
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_value->setValue(itemData(index).toInt());
        showBoundValue();
    });
    showBoundValue();
}

BoundPopUpButton::~BoundPopUpButton() = default;

void BoundPopUpButton::showBoundValue()
{
    const QVariant value = m_value->value();
    setPlaceholderText(placeholderForBoundValue(value));
    // findData() answers -1 for a number without an item; no current item lets the placeholder
    // show.
    setCurrentIndex(isBindingMarker(value) ? -1 : findData(value.toInt()));
    setEnabled(m_value->isEditable());
}
