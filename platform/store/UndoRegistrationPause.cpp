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

void UndoRegistrationPause::begin(ManagedObjectContext *context)
{
    if (!context)
        return;
    context->processPendingChanges();
    if (UndoManager *manager = context->undoManager())
        manager->disableUndoRegistration();
}

void UndoRegistrationPause::end(ManagedObjectContext *context)
{
    if (!context)
        return;
    context->processPendingChanges();
    if (UndoManager *manager = context->undoManager())
        manager->enableUndoRegistration();
}
