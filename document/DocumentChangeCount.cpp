#include "document/DocumentChangeCount.h"

#include "platform/undo/UndoManager.h"

DocumentChangeCount::DocumentChangeCount(UndoManager &undoManager)
{
    connect(&undoManager, &UndoManager::didRecordChange, this, [this] { updateChangeCount(Change::Done); });
    connect(&undoManager, &UndoManager::didUndoChange, this, [this] { updateChangeCount(Change::Undone); });
    connect(&undoManager, &UndoManager::didRedoChange, this, [this] { updateChangeCount(Change::Redone); });
}

void DocumentChangeCount::updateChangeCount(Change change)
{
    const bool wasEdited = isDocumentEdited();
    switch (change) {
    case Change::Done:
    case Change::Redone:
        ++m_count;
        break;
    case Change::Undone:
        --m_count;
        break;
    case Change::Cleared:
        m_count = 0;
        break;
    }
    if (wasEdited != isDocumentEdited())
        Q_EMIT editedChanged(isDocumentEdited());
}
