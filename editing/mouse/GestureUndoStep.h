#pragma once

#include "elements/items/UndoableEdit.h"

#include <QPointer>

#include <optional>

class UndoManager;

// Everything one mouse gesture changes, from the press to the release, as
// one undo step: the steps its moves make on their own fold into it. It is
// named by `actionNameKey` (a key of "UndoActionStrings"), or with none by
// the last of its inner steps. Called off, the gesture's changes are taken
// back at once and nothing is left to undo.
class GestureUndoStep
{
public:
    GestureUndoStep(const ManagedObject &object, const char *actionNameKey);
    ~GestureUndoStep();
    GestureUndoStep(const GestureUndoStep &) = delete;
    GestureUndoStep &operator=(const GestureUndoStep &) = delete;

    void cancel();

private:
    std::optional<UndoableEdit> m_edit;
    QPointer<UndoManager> m_manager;
};
