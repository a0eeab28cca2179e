#include "platform/store/UndoRegistrationPause.h"

#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"

UndoRegistrationPause::UndoRegistrationPause(ManagedObjectContext *context) : m_context(context)
{
    begin(context);
}

UndoRegistrationPause::~UndoRegistrationPause()
{
    end(m_context);
}

// The manager's switch has its stores fold in what is pending on each side.
void UndoRegistrationPause::begin(ManagedObjectContext *context)
{
    if (UndoManager *manager = context ? context->undoManager() : nullptr)
        manager->disableUndoRegistration();
}

void UndoRegistrationPause::end(ManagedObjectContext *context)
{
    if (UndoManager *manager = context ? context->undoManager() : nullptr)
        manager->enableUndoRegistration();
}
