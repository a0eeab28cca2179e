#pragma once

#include "platform/commands/CommandTable.h"

#include <QColor>
#include <QFont>

#include <optional>

class DisplayItemController;
class FontAndColorPanels;

// The font and colour panels' choices for the selected elements while the
// page has the keyboard, each one named undo step. The page's other
// commands are the page view's own.
class PageStyleCommands : public CommandResponder
{
public:
    PageStyleCommands(DisplayItemController &elements, FontAndColorPanels &panels);
    const CommandTable &commands() const override { return m_table; }

    // What the panels show: the first selected element's.
    std::optional<QFont> font() const;
    std::optional<QColor> color() const;

private:
    DisplayItemController &m_elements;
    CommandTable m_table;
};
