#pragma once

#include "model/UndoActionNames.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The edit made since `snapshot` read `before` is one undo step named
// `actionName`, which undo takes back exactly and redo makes again.
inline void expectOneUndoStepNamed(UndoManager &undo, const std::function<std::string()> &snapshot,
                                   const std::string &before, const QString &actionName)
{
    EventLoopTurn::finish();
    const std::string after = snapshot();
    ASSERT_NE(after, before);
    EXPECT_EQ(undo.undoActionName(), actionName);
    undo.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EventLoopTurn::finish();
    EXPECT_EQ(snapshot(), after);
}

// ... named by `actionNameKey` (a key of "UndoActionStrings"; null for a
// step without a name).
inline void expectOneUndoStep(UndoManager &undo, const std::function<std::string()> &snapshot,
                              const std::string &before, const char *actionNameKey)
{
    expectOneUndoStepNamed(undo, snapshot, before,
                           actionNameKey ? localizedUndoActionName(actionNameKey) : QString());
}

// An edit of one object and the key of the undo step it must make.
template<class Object>
struct NamedEdit
{
    const char *actionNameKey;
    std::function<void(Object &)> change;
};

// Each edit of `object`, made once `settle` has cleared the history, is one
// undo step named by its key that undo takes back exactly; the edits build
// on one another.
template<class Object>
void expectEachEditOneUndoStep(UndoManager &undo, Object &object, const std::vector<NamedEdit<Object>> &edits,
                               const std::function<void()> &settle, const std::function<std::string()> &snapshot)
{
    for (const NamedEdit<Object> &edit : edits) {
        SCOPED_TRACE(edit.actionNameKey);
        settle();
        const std::string before = snapshot();
        edit.change(object);
        expectOneUndoStep(undo, snapshot, before, edit.actionNameKey);
    }
}
