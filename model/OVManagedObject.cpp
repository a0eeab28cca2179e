#include "model/OVManagedObject.h"

#include "model/UndoActionNames.h"
#include "platform/store/ManagedObjectContext.h"

void OVManagedObject::suppressCustomUndoReg()
{
    ++m_suppressCustomUndoReg;
}

void OVManagedObject::unsuppressCustomUndoReg()
{
    if (m_suppressCustomUndoReg > 0)
        --m_suppressCustomUndoReg;
}

void OVManagedObject::suppressCustomUndoActionNames()
{
    ++m_suppressCustomUndoNameReg;
}

void OVManagedObject::unsuppressCustomUndoActionNames()
{
    if (m_suppressCustomUndoNameReg > 0)
        --m_suppressCustomUndoNameReg;
}

bool OVManagedObject::customUndoNameRegSuppressed() const
{
    const UndoManager *manager = undoManager();
    if (manager && (manager->isUndoing() || manager->isRedoing()))
        return true;
    return m_suppressCustomUndoNameReg > 0;
}

UndoManager *OVManagedObject::undoManager() const
{
    return managedObjectContext() ? managedObjectContext()->undoManager() : nullptr;
}

bool OVManagedObject::beginUndoableChange(UndoManager::Action undo, const char *actionNameKey, bool mayRegister)
{
    UndoManager *manager = undoManager();
    if (customUndoRegSuppressed() || !mayRegister || !manager || isDeleted())
        return false;
    managedObjectContext()->processPendingChanges();
    manager->registerUndo(this, std::move(undo));
    if (actionNameKey && !customUndoNameRegSuppressed())
        manager->setActionName(localizedUndoActionName(actionNameKey));
    manager->disableUndoRegistration();
    return true;
}

void OVManagedObject::endUndoableChange(bool registered)
{
    if (!registered)
        return;
    managedObjectContext()->processPendingChanges();
    if (UndoManager *manager = undoManager())
        manager->enableUndoRegistration();
}
