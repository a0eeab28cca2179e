/*
 * Keeps a line edit and a bound value in step. Changes of the binding come in through
 * showBoundValue(), which records the text it sets in m_shownText; a finished edit goes out
 * through commit(), which parses and writes it. Both commit() and undoFieldEdit() compare the text
 * with m_shownText to tell whether there is an edit at all.
 */
#include "panels/BoundTextField.h"

#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/strings/LocalizedString.h"

QString placeholderForBoundValue(const QVariant &value)
{
    if (!isBindingMarker(value))
        return {};
    switch (value.value<BindingMarker>()) {
    case BindingMarker::NoSelection:
        return ovString(QStringLiteral("NoSelectionPlaceholder"));
    case BindingMarker::MultipleValues:
        return ovString(QStringLiteral("MultipleValuesPlaceholder"));
    case BindingMarker::NotApplicable:
        return ovString(QStringLiteral("NotApplicablePlaceholder"));
    }
    return {};
}

BoundTextField::BoundTextField(std::unique_ptr<BoundValue> value, Format format, Parse parse, QWidget *parent)
    : QLineEdit(parent)
    , m_value(std::move(value))
    , m_format(std::move(format))
    , m_parse(std::move(parse))
{
    m_watch = m_value->observe([this] {
        // What the user is typing stays until the edit ends.
        if (!(hasFocus() && isModified()))
            showBoundValue();
    });
    connect(this, &QLineEdit::editingFinished, this, &BoundTextField::commit);
    showBoundValue();
}

// Defined here, where BoundValue is complete, as the unique_ptr needs that to delete it.
BoundTextField::~BoundTextField() = default;

void BoundTextField::setEditingAllowed(bool allowed)
{
    m_editingAllowed = allowed;
    setEnabled(m_editingAllowed && m_value->isEditable());
}

void BoundTextField::showBoundValue()
{
    const QVariant value = m_value->value();
    m_shownText = isBindingMarker(value) ? QString() : m_format(value);
    setPlaceholderText(placeholderForBoundValue(value));
    // setText also clears the modified flag and the undo history, so the observer may refresh the
    // field again.
    setText(m_shownText);
    setEnabled(m_editingAllowed && m_value->isEditable());
}

bool BoundTextField::undoFieldEdit()
{
    if (text() == m_shownText)
        return false;
    if (isUndoAvailable())
        undo();
    else
        setText(m_shownText);
    return true;
}

void BoundTextField::commit()
{
    // Focus leaving an untouched field ends here, so tabbing through a Multiple Values field does
    // not write its empty text to every object.
    if (text() == m_shownText)
        return;
    if (const std::optional<QVariant> parsed = m_parse(text()))
        m_value->setValue(*parsed);
    // Also after a write: the model may have rounded or refused it.
    showBoundValue();
}
