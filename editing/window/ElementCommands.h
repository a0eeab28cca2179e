#pragma once

#include "platform/commands/CommandTable.h"

class CalendarDocument;
class DisplayItemController;

// The commands a document window answers for the elements of its current
// page, whichever view has the keyboard: adding an element of each kind,
// the stacking order, centring and aligning, and selecting all or none of
// the page's elements. Each change is one named undo step; each command is
// enabled only where it applies.
class ElementCommands : public CommandResponder
{
public:
    ElementCommands(CalendarDocument &document, DisplayItemController &elements);
    const CommandTable &commands() const override { return m_table; }

    // The command that adds an element of the kind a type code names.
    static QString addElementCommand(int typeCode);

private:
    bool selectionUnlocked() const;

    CalendarDocument &m_document;
    DisplayItemController &m_elements;
    CommandTable m_table;
};
