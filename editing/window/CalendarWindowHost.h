#pragma once

#include <memory>

class CalendarDocument;
class CalendarWindow;
class CommandTable;

// What a document window asks of the application that made it: the
// application's own commands (the end of every window's command chain),
// and what follows a save or a revert.
class CalendarWindowHost
{
public:
    virtual ~CalendarWindowHost() = default;

    virtual const CommandTable &applicationCommands() const = 0;
    // The document now has a package: it joins the recent documents.
    virtual void documentWasSaved(CalendarDocument &document) = 0;
    // The window's document was read again from its package: the window
    // goes, unasked, and the new document takes its place.
    virtual void replaceDocument(CalendarWindow &window, std::unique_ptr<CalendarDocument> document) = 0;
    // Whether a document window other than this one is open.
    virtual bool hasOtherWindows(const CalendarWindow &window) const = 0;
};
