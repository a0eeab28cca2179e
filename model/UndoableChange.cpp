#include "model/UndoableChange.h"

#include "model/OVManagedObject.h"
#include "model/UndoActionNames.h"
#include "platform/store/ManagedObjectContext.h"

#include <QList>

namespace {

// The registered steps under way, and what waits for the last to close.
int openSteps = 0;
QList<std::function<void()>> &waitingWork()
{
    static QList<std::function<void()>> work;
    return work;
}

} // namespace

bool UndoableChange::wouldRegister(const OVManagedObject &object)
{
    const ManagedObjectContext *context = object.managedObjectContext();
    const UndoManager *manager = context ? context->undoManager() : nullptr;
    return manager && manager->isUndoRegistrationEnabled() && !object.isDeleted() && object.registersOwnUndo();
}

UndoableChange::UndoableChange(OVManagedObject &object, UndoManager::Action undo, const char *actionNameKey)
{
    if (!wouldRegister(object))
        return;
    ManagedObjectContext *context = object.managedObjectContext();
    UndoManager *manager = context->undoManager();
    // What was changed before belongs in front of this step's own action.
    context->processPendingChanges();
    manager->registerUndo(&object, std::move(undo));
    if (actionNameKey && !object.customUndoNameRegSuppressed())
        manager->setActionName(localizedUndoActionName(actionNameKey));
    m_pause.emplace(context);
    ++openSteps;
}

UndoableChange::~UndoableChange()
{
    if (!m_pause)
        return;
    m_pause.reset();
    if (--openSteps > 0)
        return;
    // Work may make steps of its own, and those more work.
    while (!waitingWork().isEmpty())
        waitingWork().takeFirst()();
}

void UndoableChange::whenStepsClose(std::function<void()> work)
{
    if (openSteps > 0)
        waitingWork().append(std::move(work));
    else
        work();
}

void UndoableChange::trackedAsOneStep(OVManagedObject &object, const char *actionNameKey,
                                      const std::function<void()> &change)
{
    ManagedObjectContext *context = object.managedObjectContext();
    UndoManager *manager = context ? context->undoManager() : nullptr;
    if (!manager || !manager->isUndoRegistrationEnabled() || object.isUndoingOrRedoing()) {
        change();
        return;
    }
    // Opening and closing the group fold the store's pending changes in.
    manager->beginUndoGrouping();
    change();
    if (actionNameKey && !object.customUndoNameRegSuppressed())
        manager->endUndoGroupingWithName(localizedUndoActionName(actionNameKey));
    else
        manager->endUndoGrouping();
}
