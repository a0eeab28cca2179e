#pragma once

#include "model/UndoActionNames.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The edit made since `snapshot` read `before` is one undo step named by
// `actionNameKey` (a key of "UndoActionStrings"; null for a step without a
// name), which undo takes back exactly and redo makes again.
inline void expectOneUndoStep(UndoManager &undo, const std::function<std::string()> &snapshot,
                              const std::string &before, const char *actionNameKey)
{
    EventLoopTurn::finish();
    const std::string after = snapshot();
    ASSERT_NE(after, before);
    EXPECT_EQ(undo.undoActionName(), actionNameKey ? localizedUndoActionName(actionNameKey) : QString());
    undo.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EventLoopTurn::finish();
    EXPECT_EQ(snapshot(), after);
}
