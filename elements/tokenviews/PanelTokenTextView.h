#pragma once

#include "elements/tokenviews/OVDateTokenTextView.h"
#include "platform/bindings/BindingObservation.h"

class BoundValue;

// The title field of the inspectors: bound to the title of what they show
// (InspectorTokenAttributedStringBinding), enabled only while that is one real
// title (not nothing, no selection, several different titles or a title that
// does not apply), and written back when editing ends. Tab and Enter move to
// the next field, Shift-Tab to the previous one; with other modifiers they go
// to the text. A white frame marks the text area, a focus ring the focus.
class PanelTokenTextView : public OVDateTokenTextView
{
    Q_OBJECT
public:
    static constexpr int TextContainerInset = 3;

    explicit PanelTokenTextView(QWidget *parent = nullptr);
    ~PanelTokenTextView() override;

    // Only InspectorTokenAttributedStringBinding binds; the value must
    // outlive the binding.
    void bind(const QString &binding, BoundValue *value);
    void unbind(const QString &binding);
    BoundValue *observedObjectForAttributedStringValue() const { return m_boundValue; }
    bool attributedStringValueConditionallySetsEditable() const { return m_boundValue != nullptr; }

Q_SIGNALS:
    // For the enclosing frame, which may show the state.
    void textViewEnabledChanged(bool enabled);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showBoundValue();
    void writeBackEdit();

    BoundValue *m_boundValue = nullptr;
    BindingObservation m_observation;
};
