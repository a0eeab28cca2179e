/*
 * Edits the bound title as plain text and keeps in m_shown the text last loaded from it. Changes
 * of the title come in through the observer and showBoundValue(), which also decides whether the
 * field is enabled. Typed text goes back through commit(), called by Enter, Tab, Shift-Tab and
 * loss of focus, and m_shown tells whether there is anything to write.
 */
#include "panels/EventTitleField.h"

#include "panels/BoundTextField.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"

#include <QDragEnterEvent>
#include <QKeyEvent>

namespace {

// Leaves out the keypad modifier: Enter on the keypad carries it, and would otherwise not compare
// equal to no modifier.
constexpr Qt::KeyboardModifiers NavigationModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

EventTitleField::EventTitleField(std::unique_ptr<BoundValue> title, std::function<bool()> advancesOnEnter,
                                 QWidget *parent)
    : QPlainTextEdit(parent)
    , m_title(std::move(title))
    , m_advancesOnEnter(std::move(advancesOnEnter))
{
    // Tab then reaches keyPressEvent(), which commits before it moves on.
    setTabChangesFocus(false);
    m_watch = m_title->observe([this] {
        // A title changed elsewhere does not overwrite typing in progress.
        if (!(hasFocus() && document()->isModified()))
            showBoundValue();
    });
    showBoundValue();
}

EventTitleField::~EventTitleField() = default;

void EventTitleField::showBoundValue()
{
    const QVariant value = m_title->value();
    const bool real = !isBindingMarker(value) && value.isValid();
    m_shown = real ? value.toString() : QString();
    setPlaceholderText(placeholderForBoundValue(value));
    setPlainText(m_shown);
    // Loaded text is not typing; the observer's test above relies on this flag.
    document()->setModified(false);
    setEnabled(real && m_title->isEditable());
}

// Returns false when the text is already the one shown, so nothing was undone here. With no typing
// step left but a different text, the whole shown title is put back.
bool EventTitleField::undoFieldEdit()
{
    if (toPlainText() == m_shown)
        return false;
    if (document()->isUndoAvailable())
        undo();
    else
        setPlainText(m_shown);
    return true;
}

// May run twice for one edit: Tab commits, then the loss of focus calls it again. The first call
// has made m_shown equal to the text, so the second returns at once.
void EventTitleField::commit()
{
    if (!isEnabled() || toPlainText() == m_shown)
        return;
    m_title->setValue(toPlainText());
    // Needed because the observer skips a field that has focus and modified text, as it has after
    // Enter.
    showBoundValue();
}

void EventTitleField::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & NavigationModifiers;
    if (event->key() == Qt::Key_Enter && modifiers == Qt::NoModifier) {
        commit();
        // Without a callback, Enter moves on.
        if (!m_advancesOnEnter || m_advancesOnEnter())
            moveFocus(true);
        else
            clearFocus();
        return;
    }
    if (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        commit();
        moveFocus(true);
        return;
    }
    if (event->key() == Qt::Key_Backtab && modifiers == Qt::ShiftModifier) {
        commit();
        moveFocus(false);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EventTitleField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    commit();
}

// An editable text view keeps Tab for itself; the field moves on past it.
void EventTitleField::moveFocus(bool forward)
{
    // Calls the QWidget version by name, since the text editor's own refuses to move while Tab
    // belongs to the text.
    QWidget::focusNextPrevChild(forward);
}

bool EventTitleField::takesDrops() const
{
    return hasFocus() && isEnabled();
}

void EventTitleField::dragEnterEvent(QDragEnterEvent *event)
{
    if (takesDrops())
        QPlainTextEdit::dragEnterEvent(event);
    else
        event->ignore();
}

void EventTitleField::dragMoveEvent(QDragMoveEvent *event)
{
    if (takesDrops())
        QPlainTextEdit::dragMoveEvent(event);
    else
        event->ignore();
}
