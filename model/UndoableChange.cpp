#include "model/UndoableChange.h"

#include "model/OVManagedObject.h"
#include "model/UndoActionNames.h"
#include "platform/store/ManagedObjectContext.h"

UndoableChange::UndoableChange(OVManagedObject &object, UndoManager::Action undo, const char *actionNameKey)
{
    ManagedObjectContext *context = object.managedObjectContext();
    UndoManager *manager = context ? context->undoManager() : nullptr;
    if (!manager || !manager->isUndoRegistrationEnabled() || object.isDeleted() || !object.registersOwnUndo())
        return;
    // What was changed before belongs in front of this step's own action.
    context->processPendingChanges();
    manager->registerUndo(&object, std::move(undo));
    if (actionNameKey && !object.customUndoNameRegSuppressed())
        manager->setActionName(localizedUndoActionName(actionNameKey));
    m_pause.emplace(context);
}
