/*
 * Holds one undoable edit open for a gesture; destroying the object closes it, while cancel()
 * closes it and takes back what was recorded.
 */
#include "editing/mouse/GestureUndoStep.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"

GestureUndoStep::GestureUndoStep(const ManagedObject &object, const char *actionNameKey)
    : m_manager(object.managedObjectContext() ? object.managedObjectContext()->undoManager() : nullptr)
{
    m_edit.emplace(object, actionNameKey);
}

GestureUndoStep::~GestureUndoStep() = default;

void GestureUndoStep::cancel()
{
    if (!m_manager) {
        m_edit.reset();
        return;
    }
    bool recorded = false;
    // Connected before the edit closes, to catch a change recorded by the closing itself; without
    // one, nothing is undone.
    const QMetaObject::Connection watch
        = QObject::connect(m_manager, &UndoManager::didRecordChange, [&recorded] { recorded = true; });
    m_edit.reset();
    QObject::disconnect(watch);
    if (recorded)
        m_manager->undoCancelledChange();
}
