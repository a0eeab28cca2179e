#pragma once

#include <QPointer>

class ManagedObject;
class ManagedObjectContext;
class UndoManager;

// One user action that changes several attributes of page elements, as one
// undo step for the length of a scope: the changes made before are folded in
// ahead of it, those made inside into it, and the step takes the name of
// `actionNameKey` (a key of "UndoActionStrings"; null leaves the name the
// changes gave it).
class [[nodiscard]] UndoableEdit
{
public:
    UndoableEdit(const ManagedObject &object, const char *actionNameKey);
    ~UndoableEdit();
    UndoableEdit(const UndoableEdit &) = delete;
    UndoableEdit &operator=(const UndoableEdit &) = delete;

private:
    QPointer<ManagedObjectContext> m_context;
    QPointer<UndoManager> m_manager;
    const char *m_actionNameKey;
};
