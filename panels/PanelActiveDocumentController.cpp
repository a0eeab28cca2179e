/*
 * Keeps one document pointer both as the content the panel's bindings start from and as the
 * receiver of undo, change-processing and refresh calls, which do nothing while it is null.
 */
#include "panels/PanelActiveDocumentController.h"

#include "document/CalendarDocument.h"
#include "model/OVManagedObjectContext.h"

PanelActiveDocumentController::PanelActiveDocumentController()
    : SelectionController(QStringLiteral("PanelActiveDocumentController"))
{
}

void PanelActiveDocumentController::setDocument(CalendarDocument *document)
{
    m_document = document;
    setContentLinks(document ? QList<KeyPathLink>{KeyPathLink(document)} : QList<KeyPathLink>());
}

UndoManager *PanelActiveDocumentController::undoManager() const
{
    return m_document ? m_document->undoManager() : nullptr;
}

void PanelActiveDocumentController::beginUndoGrouping()
{
    if (m_document)
        m_document->undoManager()->beginUndoGrouping();
}

void PanelActiveDocumentController::endUndoGrouping()
{
    // The document is looked up afresh here, so a group must be closed before setDocument changes
    // it, or the end goes to another undo manager.
    if (m_document)
        m_document->undoManager()->endUndoGrouping();
}

void PanelActiveDocumentController::processChanges()
{
    if (m_document)
        m_document->managedObjectContext()->processPendingChanges();
}

void PanelActiveDocumentController::updatePanels()
{
    if (m_document)
        m_document->updatePanels();
}
