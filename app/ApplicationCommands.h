#pragma once

#include "platform/commands/CommandTable.h"

#include <functional>

class CalendarDocumentController;

// The commands no document answers: new and open documents, the recent
// documents, quitting, and the Window menu's commands on the front window.
class ApplicationCommands : public CommandResponder
{
public:
    // `terminate` ends the run once every document agreed to close.
    void setUp(CalendarDocumentController &controller, std::function<void()> terminate);
    const CommandTable &commands() const override { return m_table; }
    // The application's services (help, updates, ...) and the parts only an
    // interactive run has (the panels) add their commands here.
    CommandTable &table() { return m_table; }

private:
    CommandTable m_table;
};
