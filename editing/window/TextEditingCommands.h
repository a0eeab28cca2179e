#pragma once

#include "platform/commands/CommandTable.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <optional>

class FontAndColorPanels;
class QWidget;

// The commands of a text being edited in a document window (a title on the
// page, an event's title in the list, the search field): the panels' font
// and colour go to the selected text, and the edit commands act on the text,
// not on the elements or events around it. The edit itself becomes an undo
// step of the document when it ends.
class TextEditingCommands : public CommandResponder
{
public:
    using Editor = std::function<QWidget *()>;

    // `editor` answers the text widget with the keyboard, or null.
    TextEditingCommands(Editor editor, FontAndColorPanels &panels);
    const CommandTable &commands() const override { return m_table; }

    // Whether the widget edits text (a text view or a text field).
    static bool isTextEditor(const QWidget *widget);

    std::optional<QFont> font() const;
    std::optional<QColor> color() const;

private:
    Editor m_editor;
    FontAndColorPanels &m_panels;
    CommandTable m_table;
};
