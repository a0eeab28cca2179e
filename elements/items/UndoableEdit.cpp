#include "elements/items/UndoableEdit.h"

#include "model/UndoActionNames.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"

UndoableEdit::UndoableEdit(const ManagedObject &object, const char *actionNameKey)
    : m_context(object.managedObjectContext())
    , m_manager(m_context ? m_context->undoManager() : nullptr)
    , m_actionNameKey(actionNameKey)
{
    if (m_context)
        m_context->processPendingChanges();
    if (m_manager)
        m_manager->beginUndoGrouping();
}

UndoableEdit::~UndoableEdit()
{
    if (m_context)
        m_context->processPendingChanges();
    if (!m_manager)
        return;
    if (m_actionNameKey)
        m_manager->endUndoGroupingWithName(localizedUndoActionName(m_actionNameKey));
    else
        m_manager->endUndoGrouping();
}
