#pragma once

#include "platform/commands/CommandTable.h"

#include <QColor>
#include <QFont>

#include <optional>

class CalendarDocument;
class DisplayItemController;
class FontAndColorPanels;

// The commands of the page view while it has the keyboard, on the selected
// elements: the font and colour panels' choices, the title alignment and
// the change of picture. Each change is one named undo step.
class PageViewCommands : public CommandResponder
{
public:
    PageViewCommands(CalendarDocument &document, DisplayItemController &elements, FontAndColorPanels &panels);
    const CommandTable &commands() const override { return m_table; }

    // What the panels show: the first selected element's.
    std::optional<QFont> font() const;
    std::optional<QColor> color() const;

private:
    void changePicture();
    QString changePictureTitle() const;

    CalendarDocument &m_document;
    DisplayItemController &m_elements;
    FontAndColorPanels &m_panels;
    CommandTable m_table;
};
