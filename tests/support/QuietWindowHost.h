#pragma once

#include "editing/window/CalendarWindowHost.h"
#include "platform/commands/CommandTable.h"

// A host for document windows that answers no application commands and
// takes no part in saving or replacing documents; its windows are among
// others unless told otherwise.
class QuietWindowHost : public CalendarWindowHost
{
public:
    const CommandTable &applicationCommands() const override { return m_commands; }
    void documentWasSaved(CalendarDocument &) override {}
    void replaceDocument(CalendarWindow &, std::unique_ptr<CalendarDocument>) override {}
    bool hasOtherWindows(const CalendarWindow &) const override { return othersOpen; }

    bool othersOpen = true;

private:
    CommandTable m_commands;
};
