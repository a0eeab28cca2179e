#include "document/commands/ElementType.h"

#include "elements/items/Note.h"
#include "grids/MonthGrid.h"

namespace {

// Week and day grids keep the month grid's type too: only the month grid's
// class tells the two kinds apart from them.
bool isGridOfType(const DisplayItem &item, Grid::GridType gridType)
{
    const auto *grid = dynamic_cast<const MonthGrid *>(&item);
    return grid && grid->gridType() == gridType;
}

bool isNoteOfType(const DisplayItem &item, Note::NoteType noteType)
{
    const auto *note = dynamic_cast<const Note *>(&item);
    return note && note->noteType() == noteType;
}

} // namespace

bool isElementOfType(const DisplayItem &item, ElementType type)
{
    switch (type) {
    case ElementType::MonthGrid:
        return isGridOfType(item, Grid::MonthGridType);
    case ElementType::MiniCalendars:
        return isGridOfType(item, Grid::MiniCalendarType);
    case ElementType::Note:
        return isNoteOfType(item, Note::TextNote);
    case ElementType::Picture:
        return isNoteOfType(item, Note::PictureNote);
    default:
        return false;
    }
}
