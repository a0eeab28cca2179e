#include "elements/ElementClasses.h"

#include "elements/items/DisplayItem.h"
#include "elements/items/EventDisplay.h"
#include "elements/items/Note.h"
#include "elements/items/ItemConstants.h"
#include "elements/tokens/KWTokenTextAttachment.h"
#include "model/EntityClassRegistration.h"
#include "model/ModelClasses.h"

void registerElementClasses()
{
    static const bool registered = [] {
        registerModelClasses();
        // Titles hold tokens: their archives must read back.
        KWTokenTextAttachment::registerKind();
        registerEntityClass<DisplayItem>(DisplayItemEntity);
        registerEntityClass<Note>(NoteDisplayEntity);
        registerEntityClass<EventDisplay>(EventDisplayEntity);
        return true;
    }();
    Q_UNUSED(registered);
}
