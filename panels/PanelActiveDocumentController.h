#pragma once

#include "platform/bindings/SelectionController.h"

class CalendarDocument;
class UndoManager;

// What a panel's controls bind to: its content is the panel's active
// document (or none), so a path such as
// "selection.displayItemArrayController.selection.width" reaches the
// elements selected in it, and with no document every control shows
// NoSelection. Besides being the root of the bindings, it offers the
// actions several controls send to the document; without a document each
// does nothing.
class PanelActiveDocumentController : public SelectionController
{
public:
    PanelActiveDocumentController();

    CalendarDocument *document() const { return m_document; }
    void setDocument(CalendarDocument *document);

    // The document's undo history; null without a document.
    UndoManager *undoManager() const;
    // Brackets a change made of several steps as one undo step.
    void beginUndoGrouping();
    void endUndoGrouping();
    // The store folds its pending changes in now (after a change of page
    // membership, before reading the pages back).
    void processChanges();
    // The panels showing the selection refresh.
    void updatePanels();

private:
    CalendarDocument *m_document = nullptr;
};
