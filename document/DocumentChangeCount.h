#pragma once

#include <QObject>

class UndoManager;

// Whether the document differs from its saved copy, counted from its undo
// history: each step the user makes counts up, undoing it counts down,
// redoing it up again; saving (and opening) start again from zero. Nested
// groups count once, when their outermost group closes with something in it.
class DocumentChangeCount : public QObject
{
    Q_OBJECT
public:
    enum class Change {
        Done,
        Undone,
        Redone,
        // The document was saved or read: it equals its file.
        Cleared,
    };

    explicit DocumentChangeCount(UndoManager &undoManager);

    void updateChangeCount(Change change);
    bool isDocumentEdited() const { return m_count != 0; }

Q_SIGNALS:
    void editedChanged(bool edited);

private:
    int m_count = 0;
};
