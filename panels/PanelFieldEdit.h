#pragma once

// A field of a panel that holds the user's edit until it writes it to the
// document (a time typed but not yet confirmed). Undo pressed in the field
// takes that edit back first; once the field shows what the document holds,
// Undo is the document's.
class PanelFieldEdit
{
public:
    virtual ~PanelFieldEdit() = default;

    // Takes back the edit not yet written (a step of it where the field
    // keeps them); false when the field shows the document's value.
    virtual bool undoFieldEdit() = 0;
};
