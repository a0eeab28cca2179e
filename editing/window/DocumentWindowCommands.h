#pragma once

#include "platform/commands/CommandTable.h"

class CalendarWindow;

// The commands a document window answers for its document, each with the
// rule that enables it: saving, reverting, printing, undo, the zoom and the
// pages of the current layout.
class DocumentWindowCommands : public CommandResponder
{
public:
    explicit DocumentWindowCommands(CalendarWindow &window);
    const CommandTable &commands() const override { return m_table; }

private:
    CommandTable m_table;
};
