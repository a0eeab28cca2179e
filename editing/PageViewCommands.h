#pragma once

#include "editing/PictureChange.h"
#include "platform/commands/CommandTable.h"

class CalendarView;
class DisplayItemController;
class PageClipboard;

// The commands the page answers while it has the keyboard: the element
// clipboard, Select All, the title alignments of the selected elements and
// Change Picture, each with the rule that enables (and names) it in the menus.
class PageViewCommands
{
public:
    PageViewCommands(CalendarView &view, PageClipboard &clipboard, DisplayItemController &items);
    const CommandTable &commands() const { return m_table; }

private:
    PictureChange m_pictureChange;
    CommandTable m_table;
};
