/*
 * Runs editing commands on whichever text widget the editor callback returns, either a QTextEdit
 * or a QLineEdit. The callback is asked again in every condition and action, so the commands
 * follow a change of editor without being registered anew. Font and colour need a rich text
 * editor, and a title editor gets them as attributes on its selected characters; the other
 * commands serve both widget kinds.
 */
#include "editing/window/TextEditingCommands.h"

#include "elements/tokenviews/KWTokenTextView.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextConstants.h"
#include "widgets/fontcolor/FontAndColorPanels.h"

#include <QLineEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QTextEdit *textView(QWidget *widget)
{
    return qobject_cast<QTextEdit *>(widget);
}

QLineEdit *textField(QWidget *widget)
{
    return qobject_cast<QLineEdit *>(widget);
}

// A null widget or one of another class gives false, since qobject_cast yields null for both. The
// commands that use this are then disabled.
bool hasSelectedText(QWidget *widget)
{
    if (QTextEdit *view = textView(widget))
        return view->textCursor().hasSelection();
    if (QLineEdit *field = textField(widget))
        return field->hasSelectedText();
    return false;
}

bool isEditable(QWidget *widget)
{
    if (QTextEdit *view = textView(widget))
        return !view->isReadOnly();
    if (QLineEdit *field = textField(widget))
        return !field->isReadOnly();
    return false;
}

// A title's editor keeps the title's styles with its characters: the
// selected part is put back with the attribute changed, as one edit of the
// editor's own. Answers whether the editor is such an editor.
bool setStyledAttribute(QWidget *widget, const QString &name, const QVariant &value)
{
    auto *titleEditor = qobject_cast<KWTokenTextView *>(widget);
    if (!titleEditor)
        return false;
    const TextRange range = titleEditor->selectedRange();
    // Answers true although nothing changed, so the caller does not go on to the plain QTextEdit
    // path for a title editor.
    if (range.length == 0)
        return true;
    AttributedString part = titleEditor->attributedSubstringFromRange(range);
    // The range counts from the start of the extracted part, not of the whole title: for a
    // selection at 5 of length 3 it is 0 to 3, and the selection set again below is 5 and 3.
    part.addAttribute(name, value, TextRange{0, part.length()});
    titleEditor->insertText(part);
    // Selecting the same characters again lets a further font or colour change act on them.
    titleEditor->setSelectedRange(range);
    return true;
}

} // namespace

bool TextEditingCommands::isTextEditor(const QWidget *widget)
{
    return qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QLineEdit *>(widget);
}

TextEditingCommands::TextEditingCommands(Editor editor, FontAndColorPanels &panels)
    : m_editor(std::move(editor))
    , m_panels(panels)
{
    // Single-line fields are left out, because they have no formatting for single characters. The
    // actions below use the text view without a null check and rely on this condition.
    const auto rich = [this] { return textView(m_editor()) && isEditable(m_editor()); };
    const auto selection = [this] { return hasSelectedText(m_editor()); };
    const auto editableSelection = [this] { return hasSelectedText(m_editor()) && isEditable(m_editor()); };

    m_table.add(QStringLiteral("changeFont:"), [this] {
        const QFont font = m_panels.selectedFont();
        if (!setStyledAttribute(m_editor(), FontAttributeName, QVariant::fromValue(font))) {
            QTextCharFormat format;
            format.setFont(font);
            // Merging with no selection sets the format for the text typed next.
            textView(m_editor())->mergeCurrentCharFormat(format);
        }
    }, rich);
    m_table.add(QStringLiteral("changeColor:"), [this] {
        const QColor color = m_panels.selectedColor();
        if (!setStyledAttribute(m_editor(), ForegroundColorAttributeName, QVariant::fromValue(color)))
            textView(m_editor())->setTextColor(color);
    }, rich);
    // Has no condition; with no text widget the action simply does nothing.
    m_table.add(QStringLiteral("selectAll:"), [this] {
        if (QTextEdit *view = textView(m_editor()))
            view->selectAll();
        else if (QLineEdit *field = textField(m_editor()))
            field->selectAll();
    });
    m_table.add(QStringLiteral("copy:"), [this] {
        if (QTextEdit *view = textView(m_editor()))
            view->copy();
        else if (QLineEdit *field = textField(m_editor()))
            field->copy();
    }, selection);
    m_table.add(QStringLiteral("cut:"), [this] {
        if (QTextEdit *view = textView(m_editor()))
            view->cut();
        else if (QLineEdit *field = textField(m_editor()))
            field->cut();
    }, editableSelection);
    // Needs no selection, only an editable widget, because pasting can insert at the cursor.
    m_table.add(QStringLiteral("paste:"), [this] {
        if (QTextEdit *view = textView(m_editor()))
            view->paste();
        else if (QLineEdit *field = textField(m_editor()))
            field->paste();
    }, [this] { return isEditable(m_editor()); });
    // A text view's cursor is returned as a copy, but removing text through it still edits the
    // document. In a field, del() would delete the next character if nothing were selected, which
    // the condition rules out.
    m_table.add(QStringLiteral("delete:"), [this] {
        if (QTextEdit *view = textView(m_editor()))
            view->textCursor().removeSelectedText();
        else if (QLineEdit *field = textField(m_editor()))
            field->del();
    }, editableSelection);
}

std::optional<QFont> TextEditingCommands::font() const
{
    if (auto *titleEditor = qobject_cast<KWTokenTextView *>(m_editor())) {
        // Looks at the single character where the selection starts: a selection at 5 of length 3
        // reads only character 5. If there is no character there, as in an empty title, no font is
        // reported.
        const AttributedString first =
            titleEditor->attributedSubstringFromRange({titleEditor->selectedRange().location, 1});
        if (first.length() == 0)
            return std::nullopt;
        const QVariant font = first.attributesAt(0).value(FontAttributeName);
        // A character without the font attribute gives an invalid variant, whose type fails this
        // test.
        return font.typeId() == QMetaType::QFont ? std::optional(font.value<QFont>()) : std::nullopt;
    }
    if (QTextEdit *view = textView(m_editor()))
        return view->currentFont();
    return std::nullopt;
}

// Only text views report a colour; a single-line field gives none, just as it gives no font.
std::optional<QColor> TextEditingCommands::color() const
{
    if (QTextEdit *view = textView(m_editor()))
        return view->textColor();
    return std::nullopt;
}
