#pragma once

#include "elements/items/Note.h"

// Sets up an inserted note as the element commands do: its type's making,
// then its type's look.
inline void setUpAsNewNote(Note &note, Note::NoteType type)
{
    if (type == Note::TextNote)
        note.setupAfterInsert();
    else
        note.pictureElementSetupAfterInsert();
    note.setupAppearanceAfterInsert();
}
