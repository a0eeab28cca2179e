#pragma once

#include <functional>

class CalendarDocument;
class CommandTable;

// The Debug menu's commands, for the program's developers; the menu is
// there only while the hidden setting "ShowDebugMenu" is on. Everything is
// written to the log.
// - Cached drawing of the page elements on and off; every page view redraws.
// - The layouts' debugging signal, a reload of the picture browser.
// - On the front document: its layout's shadows on and off, and the objects
//   of its store (registered, inserted, updated, deleted) and their counts.
class DebugCommands
{
public:
    static void addCommands(CommandTable &table, std::function<CalendarDocument *()> frontDocument,
                            std::function<void()> reloadPictureBrowser);
};
