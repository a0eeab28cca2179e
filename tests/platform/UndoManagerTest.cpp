/*
 * Exercises the undo manager with two small values whose setter registers its own inverse.
 * Registrations gather in groups, and an outermost group that closes with actions in it is one
 * step. Without an explicit group the manager opens one that lasts until the event loop turn ends,
 * which the tests bring about with endTurn. Undo, redo, names, limits, removal, checkpoints and
 * signals are all checked against that model.
 */
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A model value with the usual undoable setter: it registers a call of itself
// with the old value, so undoing registers the redo the same way.
struct UndoableValue
{
    UndoManager &undo;
    int value = 0;
    std::vector<bool> undoingSeen{};

    void set(int newValue)
    {
        undoingSeen.push_back(undo.isUndoing());
        // Taken before the assignment below. Going from 1 to 2 registers set(1); when undo runs
        // it, that call registers set(2), which becomes the redo.
        const int old = value;
        undo.registerUndo(this, [this, old] { set(old); });
        value = newValue;
    }
};

class UndoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { EventLoopTurn::finish(); }
    // Runs before the members are destroyed, so a turn still open is finished while the manager
    // exists.
    void TearDown() override { EventLoopTurn::finish(); }

    // Stands for the event loop going round once.
    static void endTurn() { EventLoopTurn::finish(); }

    // Must stay ahead of a and b: they hold a reference to it, and members are destroyed in
    // reverse order.
    UndoManager undo;
    UndoableValue a{undo};
    UndoableValue b{undo};
};

TEST_F(UndoManagerTest, UndoAndRedoWholeGroupsInReverseOrder)
{
    undo.beginUndoGrouping();
    a.set(1);
    b.set(2);
    a.set(3);
    undo.endUndoGrouping();
    // Falls outside the explicit group, so it opens the automatic one and becomes a step of its
    // own.
    b.set(4);
    endTurn();

    undo.undo();
    EXPECT_EQ(b.value, 2);
    EXPECT_EQ(a.value, 3);
    // The group holds set(0) on a, set(0) on b and set(1) on a. Run backwards, they leave a at 0;
    // run forwards, they would leave it at 1.
    undo.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 0);
    EXPECT_FALSE(undo.canUndo());

    undo.redo();
    EXPECT_EQ(a.value, 3);
    EXPECT_EQ(b.value, 2);
    undo.redo();
    EXPECT_EQ(b.value, 4);
    EXPECT_FALSE(undo.canRedo());

    undo.undo();
    undo.undo();
    undo.redo();
    EXPECT_EQ(a.value, 3);
    EXPECT_TRUE(undo.canRedo()) << "redo must not clear the remaining redo steps";
}

TEST_F(UndoManagerTest, IsUndoingAndIsRedoingHoldOnlyWhileTheActionsRun)
{
    bool redoingSeen = false;
    undo.beginUndoGrouping();
    // The outer action runs during undo and registers the inner one, which therefore becomes the
    // redo action and can see isRedoing().
    undo.registerUndo(this, [&] { undo.registerUndo(this, [&] { redoingSeen = undo.isRedoing(); }); });
    undo.endUndoGrouping();
    a.set(1);
    endTurn();

    undo.undo();
    EXPECT_EQ(a.undoingSeen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(undo.isUndoing());
    // The first undo took back the newer a.set(1); this one reaches the explicit group, whose redo
    // records the flag.
    undo.undo();
    undo.redo();
    EXPECT_TRUE(redoingSeen);
    EXPECT_FALSE(undo.isRedoing());
}

TEST_F(UndoManagerTest, NestedGroupsFormOneStep)
{
    undo.beginUndoGrouping();
    a.set(1);
    undo.beginUndoGrouping();
    b.set(2);
    undo.beginUndoGrouping();
    a.set(3);
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 1);
    undo.endUndoGrouping();

    undo.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, AutomaticGroupCoversOneTurnAndUndoClosesItFirst)
{
    a.set(1);
    b.set(1);
    EXPECT_EQ(undo.groupingLevel(), 1);
    endTurn();
    EXPECT_EQ(undo.groupingLevel(), 0);

    a.set(2);
    b.set(2);
    undo.undo(); // same turn: the open group is closed and undone as one step
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 1);
    // undo() has already closed this turn's group, so the end of the turn must not add a step.
    endTurn();

    undo.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 0);
}

TEST_F(UndoManagerTest, WithoutGroupsByEventARegistrationOutsideAGroupIsIgnored)
{
    undo.setGroupsByEvent(false);
    // No group is open and none is opened automatically, so the registration is dropped.
    a.set(1);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, RegistrationSwitchNestsAndNeverGoesBelowZero)
{
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    a.set(1);
    undo.enableUndoRegistration();
    // Two disables and one enable leave registration off, so this change is not recorded either.
    a.set(2);
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    undo.enableUndoRegistration();
    undo.enableUndoRegistration(); // one too many: ignored
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    endTurn();
    EXPECT_FALSE(undo.canUndo());

    // A counter at -1 would come back to 0 here and leave registration on.
    undo.disableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled()) << "the extra enable must not have pushed the counter below zero";
    undo.enableUndoRegistration();
}

TEST_F(UndoManagerTest, NewChangeClearsRedoButChangesMadeWhileUndoingDoNot)
{
    a.set(1);
    endTurn();
    a.set(2);
    endTurn();
    undo.undo();
    // Undoing called a.set(1), which registers too; that has to fill the redo stack and not clear
    // it.
    ASSERT_TRUE(undo.canRedo());
    b.set(5);
    // The redo steps go as soon as the new change is registered, before the turn ends.
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, ACancelledChangeIsUndoneAndLeavesNothingToRedo)
{
    a.set(1);
    endTurn();
    undo.beginUndoGrouping();
    a.set(2);
    b.set(3);
    undo.endUndoGrouping();

    undo.undoCancelledChange();
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 0);
    EXPECT_FALSE(undo.canRedo());
    // Reaches the step before the cancelled one. An ordinary undo, unlike the cancelling one, does
    // offer a redo.
    undo.undo();
    EXPECT_EQ(a.value, 0) << "the steps before the cancelled change stay";
    EXPECT_TRUE(undo.canRedo());
}

TEST_F(UndoManagerTest, ActionNamesFollowTheStepThroughUndoAndRedo)
{
    a.set(1);
    undo.setActionName(QStringLiteral("Move"));
    endTurn();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move"));

    undo.undo();
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Move"));
    EXPECT_EQ(undo.undoActionName(), QString());
    undo.redo();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move"));
}

TEST_F(UndoManagerTest, NoStepIsNamedWhileRegistrationIsOff)
{
    a.set(1);
    undo.setActionName(QStringLiteral("Move"));
    endTurn();
    {
        // Holds for this block only; registration is back at the closing brace. "Rename" must not
        // land on the earlier "Move" step, which is still the newest.
        const UndoManager::RegistrationOff off(&undo);
        b.set(1);
        undo.setActionName(QStringLiteral("Rename"));
    }
    endTurn();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move"));
}

TEST_F(UndoManagerTest, EndUndoGroupingWithNameNamesTheGroupUnlessTheNameIsNull)
{
    const struct
    {
        QString nameAtEnd;
        QString expected;
    } cases[] = {
        {QStringLiteral("Paste"), QStringLiteral("Paste")},
        {QString(), QStringLiteral("Typing")},
        {QStringLiteral(""), QStringLiteral("Typing")},
    };
    for (const auto &c : cases) {
        // The rounds are not undone, so steps pile up and undoActionName() tells the newest. The
        // set call gives each group an action to hold.
        undo.beginUndoGrouping();
        a.set(a.value + 1);
        undo.setActionName(QStringLiteral("Typing"));
        undo.endUndoGroupingWithName(c.nameAtEnd);
        EXPECT_EQ(undo.groupingLevel(), 0);
        EXPECT_EQ(undo.undoActionName(), c.expected) << c.nameAtEnd.toStdString();
    }
}

TEST_F(UndoManagerTest, UnrecordedGroupLeavesNoStepAndRegistrationComesBack)
{
    a.set(1);
    endTurn();
    undo.beginUnrecordedUndoGrouping();
    a.set(2);
    b.set(2);
    undo.endUnrecordedUndoGrouping();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_EQ(undo.groupingLevel(), 0);

    b.set(3);
    endTurn();
    // b went from 0 to 2 unrecorded and then to 3, so the inverse on record is set(2).
    undo.undo();
    EXPECT_EQ(b.value, 2);
    undo.undo();
    EXPECT_EQ(a.value, 0) << "the unrecorded stretch must not have become a step of its own";
    EXPECT_FALSE(undo.canUndo());
}

// An object store keeps changes pending and registers their inverses only
// when the undo manager asks it to fold them in.
TEST_F(UndoManagerTest, CheckpointsFoldPendingChangesIntoTheRightStep)
{
    std::vector<int> pending;
    std::vector<int> undone;
    // Registers the inverse of each pending change and then empties the list, so that the next
    // checkpoint does not register them again.
    QObject::connect(&undo, &UndoManager::checkpoint, [&] {
        for (int change : pending)
            undo.registerUndo(&pending, [&undone, change] { undone.push_back(change); });
        pending.clear();
    });

    // Change 1 joins "First" as that group ends. Change 2 has to be folded in before the
    // unrecorded stretch turns registration off, and becomes its own step. Changes 3 and 4 have to
    // be folded in while registration is still off, so that they are dropped; left pending, they
    // would slip into a later step.
    undo.beginUndoGrouping();
    pending.push_back(1);
    undo.endUndoGroupingWithName(QStringLiteral("First"));
    pending.push_back(2); // made before the unrecorded stretch: still recorded
    undo.beginUnrecordedUndoGrouping();
    pending.push_back(3);
    undo.endUnrecordedUndoGrouping();
    undo.disableUndoRegistration();
    pending.push_back(4); // made with registration off: never a step
    undo.enableUndoRegistration();
    endTurn();

    undo.undo();
    EXPECT_EQ(undone, (std::vector<int>{2}));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("First"));
    undo.undo();
    EXPECT_EQ(undone, (std::vector<int>{2, 1}));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, LevelsOfUndoDropTheOldestSteps)
{
    undo.setLevelsOfUndo(2);
    for (int i = 1; i <= 3; ++i) {
        a.set(i);
        endTurn();
    }
    undo.undo();
    undo.undo();
    // With three steps and a limit of 2, the oldest inverse, set(0), is gone, so two undos end at
    // 1.
    EXPECT_EQ(a.value, 1);
    EXPECT_FALSE(undo.canUndo());

    undo.redo();
    undo.redo();
    // Lowering the limit also trims steps already stored: of the two just redone, one remains.
    undo.setLevelsOfUndo(1);
    undo.undo();
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, RemovingTheActionsOfATargetKeepsOthersAndDropsEmptiedSteps)
{
    a.set(1);
    b.set(1);
    endTurn();
    a.set(2);
    endTurn();
    a.set(3); // still in the open automatic group

    // Empties the second step and the open group, which must both vanish, while the first step
    // keeps its action on b. A single undo therefore reaches it.
    undo.removeAllActionsWithTarget(&a);
    endTurn();
    EXPECT_EQ(a.value, 3);
    undo.undo();
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(a.value, 3);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, RemoveAllActionsEmptiesBothStacks)
{
    a.set(1);
    endTurn();
    a.set(2);
    endTurn();
    // Leaves one step on each stack, so the removal is tested on both.
    undo.undo();
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, MisuseIsIgnored)
{
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);

    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    a.set(1);
    undo.undo(); // two groups open: refused
    EXPECT_EQ(a.value, 1);
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    undo.undo();
    EXPECT_EQ(a.value, 0);
}

TEST_F(UndoManagerTest, NotifiesAroundGroupsAndSteps)
{
    std::vector<QString> log;
    // Keeps only the pointer, which is enough because the words passed in are string literals.
    auto record = [&](const char *what) { return [&log, what] { log.push_back(QString::fromLatin1(what)); }; };
    QObject::connect(&undo, &UndoManager::didOpenUndoGroup, record("open"));
    QObject::connect(&undo, &UndoManager::didCloseUndoGroup, record("close"));
    QObject::connect(&undo, &UndoManager::willUndoChange, record("willUndo"));
    QObject::connect(&undo, &UndoManager::didUndoChange, record("didUndo"));
    QObject::connect(&undo, &UndoManager::willRedoChange, record("willRedo"));
    QObject::connect(&undo, &UndoManager::didRedoChange, record("didRedo"));

    a.set(1);
    endTurn();
    undo.undo();
    undo.redo();
    // Undo and redo each open and close a group between their will and did signals, because the
    // inverses registered meanwhile are gathered into a step for the opposite stack.
    EXPECT_EQ(log, (std::vector<QString>{"open", "close", "willUndo", "open", "close", "didUndo", "willRedo",
                                         "open", "close", "didRedo"}));
}

} // namespace
