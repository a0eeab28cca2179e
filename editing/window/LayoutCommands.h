#pragma once

#include "platform/commands/CommandTable.h"

class CalendarDocument;

// The commands on the document's layouts and templates: adding, renaming
// and removing a layout, applying a template to the current layout or
// adding a layout from one, and saving the current layout as a template.
// A title being edited is written back before a template is made or
// applied, so the template holds what the user sees.
class LayoutCommands : public CommandResponder
{
public:
    explicit LayoutCommands(CalendarDocument &document);
    const CommandTable &commands() const override { return m_table; }

private:
    CommandTable m_table;
};
