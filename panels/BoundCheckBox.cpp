#include "panels/BoundCheckBox.h"

#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"

BoundCheckBox::BoundCheckBox(const QString &title, std::unique_ptr<BoundValue> value, QWidget *parent)
    : QCheckBox(title, parent)
    , m_value(std::move(value))
{
    m_watch = m_value->observe([this] { showBoundValue(); });
    // clicked, not toggled: only the user's own clicks write.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        m_value->setValue(checked);
        showBoundValue();
    });
    showBoundValue();
}

BoundCheckBox::~BoundCheckBox() = default;

void BoundCheckBox::showBoundValue()
{
    const QVariant value = m_value->value();
    const bool multiple = isBindingMarker(value, BindingMarker::MultipleValues);
    setTristate(multiple);
    setCheckState(multiple ? Qt::PartiallyChecked
                           : (!isBindingMarker(value) && value.toBool() ? Qt::Checked : Qt::Unchecked));
    setEnabled(m_value->isEditable());
}
