/*
 * Checks that undo and redo carry a graph of stored objects between whole states, and that the
 * changes of one turn make one step. The tests change the graph, close the step with
 * EventLoopTurn::finish() where the turn's end matters, and then compare the graph, the notices
 * sent or the objects still registered after undo() and redo(). Further tests cover changes made
 * while recording is off, which must stay in the graph without becoming a step, and derived
 * objects, which are never recorded but made again by their owner.
 */
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/undo/UndoManager.h"
#include "tests/platform/store/GraphState.h"
#include "tests/platform/store/StoreTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A store with one owner, one item and one tag linked to each other, and an empty undo stack. The
// context is declared after the undo manager it points to, so it is destroyed first; the three
// objects belong to the context and are not deleted here. The members are public because the
// tests' lambdas reach them through a ContextUndoTest reference, which protected access from a
// derived test class does not allow.
class ContextUndoTest : public ::testing::Test
{
public:
    ContextUndoTest() : context(storeTestModel())
    {
        context.setUndoManager(&undo);
        owner = context.insertNewObject(QStringLiteral("Owner"));
        item = context.insertNewObject(QStringLiteral("Item"));
        tag = context.insertNewObject(QStringLiteral("Tag"));
        owner->addObjectForKey(item, QStringLiteral("items"));
        item->addObjectForKey(tag, QStringLiteral("tags"));
        // The turn must end before the stack is cleared. Changes still pending at that point would
        // be recorded later, together with the first change of the test.
        EventLoopTurn::finish();
        undo.removeAllActions();
    }
    // Runs while the undo manager and the context still exist, as members are destroyed after this
    // body, so work left for the turn's end still finds them.
    ~ContextUndoTest() override { EventLoopTurn::finish(); }

    UndoManager undo;
    ManagedObjectContext context;
    ManagedObject *owner;
    ManagedObject *item;
    ManagedObject *tag;
};

} // namespace

TEST_F(ContextUndoTest, EveryKindOfChangeIsUndoneAndRedoneExactlyAsOneStep)
{
    const std::vector<std::pair<const char *, std::function<void(ContextUndoTest &)>>> changes = {
        {"attribute", [](ContextUndoTest &t) { t.owner->setValueForKey(QStringLiteral("renamed"), QStringLiteral("name")); }},
        {"to-one", [](ContextUndoTest &t) { t.item->setObjectForKey(nullptr, QStringLiteral("owner")); }},
        {"to-many", [](ContextUndoTest &t) { t.tag->removeObjectForKey(t.item, QStringLiteral("items")); }},
        {"insert", [](ContextUndoTest &t) {
             // Joins an insertion, an attribute and links to two existing objects in one step, so
             // its undo must also clear the new object out of the owner's items and the tag's.
             ManagedObject *added = t.context.insertNewObject(QStringLiteral("SpecialItem"));
             added->setValueForKey(QStringLiteral("new"), QStringLiteral("title"));
             t.owner->addObjectForKey(added, QStringLiteral("items"));
             added->addObjectForKey(t.tag, QStringLiteral("tags"));
         }},
        {"cascading delete", [](ContextUndoTest &t) { t.context.deleteObject(t.owner); }},
        {"to-many members that come and go in one turn", [](ContextUndoTest &t) {
             // Of the 40 new items, the 14 with i = 0, 3, up to 39 are taken out again at once and
             // 26 stay, while the fixture's item leaves, returns at i = 20 and leaves again. Undo
             // has to end with the fixture's item as a member and none of the new ones, whatever
             // the order of the moves.
             const QString items = QStringLiteral("items");
             t.owner->removeObjectForKey(t.item, items);
             for (int i = 0; i < 40; ++i) {
                 ManagedObject *added = t.context.insertNewObject(QStringLiteral("Item"));
                 t.owner->addObjectForKey(added, items);
                 if (i % 3 == 0)
                     t.owner->removeObjectForKey(added, items);
                 if (i == 20)
                     t.owner->addObjectForKey(t.item, items);
             }
             t.owner->removeObjectForKey(t.item, items);
         }},
        {"several in one turn", [](ContextUndoTest &t) {
             // Two writes to one key in one turn: undo must go back to the rank before the first
             // of them, not to 7.
             t.item->setValueForKey(7, QStringLiteral("rank"));
             t.item->setValueForKey(8, QStringLiteral("rank"));
             ManagedObject *other = t.context.insertNewObject(QStringLiteral("Owner"));
             // An item has a single owner, so this also takes it away from the fixture's owner.
             other->addObjectForKey(t.item, QStringLiteral("items"));
             t.context.deleteObject(t.tag);
         }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        // The whole graph is compared as text, so a leftover link or object anywhere in it shows,
        // not only a wrong value at the place that was changed.
        const QString before = graphState(context);
        change(*this);
        EventLoopTurn::finish();
        const QString after = graphState(context);
        // A change without effect would pass all the checks below without testing anything.
        ASSERT_NE(before, after);
        undo.undo();
        EXPECT_EQ(graphState(context), before);
        EXPECT_FALSE(undo.canUndo()) << "one step";
        undo.redo();
        EXPECT_EQ(graphState(context), after);
        // Shows that a redone step can be undone again, and leaves the graph as the next case
        // expects to find it.
        undo.undo();
        EXPECT_EQ(graphState(context), before);
        // The undone step is still there to be redone; each case starts with an empty stack.
        undo.removeAllActions();
    }
}

TEST_F(ContextUndoTest, UndoSendsTheSameNoticesAsTheChange)
{
    QStringList seen;
    auto record = [&](const KeyChange &change) {
        // Notices marked as prior are left out, so that each change is counted once. The text
        // holds the key, the number of the kind and how many objects the notice carries.
        if (!change.prior)
            seen << QStringLiteral("%1 %2 %3").arg(change.key).arg(int(change.kind)).arg(change.objects.size());
    };
    KeyObservation onItems = owner->observeKey(QStringLiteral("items"), record);
    KeyObservation onName = owner->observeKey(QStringLiteral("name"), record);
    owner->removeObjectForKey(item, QStringLiteral("items"));
    owner->setValueForKey(QStringLiteral("x"), QStringLiteral("name"));
    EventLoopTurn::finish();
    // Drops the notices of the changes themselves, so that only those of the undo are compared.
    seen.clear();
    // Puts the one item back, told as "items 1 1", and resets the name, told as "name 0 0" because
    // an attribute's notice carries no objects. Both arrive during the call, without the end of a
    // turn.
    undo.undo();
    // The order between the two keys is left open.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("items 1 1"), QStringLiteral("name 0 0")}));
}

TEST_F(ContextUndoTest, NothingIsRecordedWhileRegistrationIsOff)
{
    owner->disableUndo();
    ManagedObject *quiet = context.insertNewObject(QStringLiteral("Item"));
    owner->addObjectForKey(quiet, QStringLiteral("items"));
    // Recording is on again before the turn ends, so the insertion and the link must count as
    // unrecorded by when they were made, not by when the turn is closed.
    owner->enableUndo();
    EventLoopTurn::finish();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(owner->objectsForKey(QStringLiteral("items")).contains(quiet));
}

TEST_F(ContextUndoTest, APauseKeepsTheEditsBeforeItAndRecordsNoneInside)
{
    const std::vector<std::pair<const char *, std::function<void(ContextUndoTest &)>>> pauses = {
        {"two calls", [](ContextUndoTest &t) {
             t.owner->disableUndo();
             t.item->setValueForKey(5, QStringLiteral("rank"));
             t.owner->enableUndo();
         }},
        {"scope", [](ContextUndoTest &t) {
             const UndoRegistrationPause pause(&t.context);
             // The inner pause ends first, then the outer one; after both, recording has to be on
             // again.
             const UndoRegistrationPause nested(&t.context);
             t.item->setValueForKey(5, QStringLiteral("rank"));
         }},
        // The undo manager's own switch knows nothing of the store, whose
        // pending changes must still fall on the side where they were made.
        {"the undo manager's calls", [](ContextUndoTest &t) {
             t.undo.disableUndoRegistration();
             t.item->setValueForKey(5, QStringLiteral("rank"));
             t.undo.enableUndoRegistration();
         }},
        {"the undo manager's scope", [](ContextUndoTest &t) {
             const UndoManager::RegistrationOff off(&t.undo);
             t.item->setValueForKey(5, QStringLiteral("rank"));
         }},
    };
    for (const auto &[name, pause] : pauses) {
        // The case before left the rank at 5, since its undo does not touch the paused change. The
        // reset gets a turn of its own and its step is dropped, so it cannot be mistaken for the
        // edit tested here.
        item->setValueForKey(0, QStringLiteral("rank"));
        EventLoopTurn::finish();
        undo.removeAllActions();
        // Still pending when the pause begins, in the same turn. It has to be kept as a step
        // although recording is switched off before the turn ends.
        owner->setValueForKey(QStringLiteral("before"), QStringLiteral("name"));
        pause(*this);
        EXPECT_TRUE(undo.isUndoRegistrationEnabled()) << name;
        EventLoopTurn::finish();
        ASSERT_TRUE(undo.canUndo()) << name << ": the edit before the pause lost its step";
        // Takes back only the name, from "before" to "untitled", the name of an owner that was
        // given none. The rank stays 5.
        undo.undo();
        EXPECT_EQ(owner->valueForKey(QStringLiteral("name")), QVariant(QStringLiteral("untitled"))) << name;
        EXPECT_EQ(item->valueForKey(QStringLiteral("rank")), QVariant(5)) << name << ": the paused change was recorded";
        EXPECT_FALSE(undo.canUndo()) << name;
    }
}

TEST_F(ContextUndoTest, UndoOfAnOlderStepStillFindsObjectsDeletedWithoutUndo)
{
    // This is the older step: its undo would link the item to the owner again.
    item->setObjectForKey(nullptr, QStringLiteral("owner"));
    EventLoopTurn::finish();
    undo.disableUndoRegistration();
    context.deleteObject(item);
    // Has the deletion processed while registration is still off, so it does not become a step on
    // top of the older one.
    context.processPendingChanges();
    undo.enableUndoRegistration();
    undo.undo(); // the item is gone for good: the owner must not take it back
    EXPECT_TRUE(owner->objectsForKey(QStringLiteral("items")).isEmpty());
}

namespace {

// An owner that makes one copy of its name, as a series makes its occurrences.
class CopyingOwner : public ManagedObject
{
public:
    void remakeDerivedObjects() override
    {
        ++remakes;
        // The old copies go first, so that calling this again leaves one copy and not one more
        // each time.
        for (ManagedObject *copy : objectsForKey(QStringLiteral("copies")).toList())
            managedObjectContext()->deleteObject(copy);
        ManagedObject *copy = managedObjectContext()->insertNewObject(QStringLiteral("Copy"));
        copy->setValueForKey(valueForKey(QStringLiteral("name")), QStringLiteral("word"));
        addObjectForKey(copy, QStringLiteral("copies"));
    }
    // Lets a test tell whether undo or redo called for the copies to be made again.
    int remakes = 0;
};

} // namespace

// Objects derived from another are made again by it: their making, changes
// and deletion are no undo step and no unsaved change. They leave with their
// owner, its deletion or the undo of its insertion, telling their observers
// as any deletion does, and stay alive until the turn ends; undo and redo
// that bring the owner back have it make them again.
TEST_F(ContextUndoTest, DerivedObjectsRecordNothingLeaveWithTheirOwnerAndAreMadeAgainByIt)
{
    // While this is in scope, a new Owner is made as a CopyingOwner, which the casts below rely
    // on. The fixture's own owner was made earlier and is not one.
    const ManagedObjectClassRegistry::ScopedRegistration copying(QStringLiteral("Owner"),
                                                                  ManagedObjectClassRegistry::factoryOf<CopyingOwner>());
    const auto registered = [this](const ManagedObject *object) { return context.registeredObject(object) != nullptr; };
    // Answers null for no copy and also for more than one, so a check for a copy catches leftovers
    // of an earlier remake too.
    const auto onlyCopy = [](ManagedObject *original) {
        const QList<ManagedObject *> copies = original->objectsForKey(QStringLiteral("copies")).toList();
        return copies.size() == 1 ? copies.first() : nullptr;
    };
    auto *second = static_cast<CopyingOwner *>(context.insertNewObject(QStringLiteral("Owner")));
    second->setValueForKey(QStringLiteral("second"), QStringLiteral("name"));
    EventLoopTurn::finish();
    undo.removeAllActions();

    second->remakeDerivedObjects();
    ManagedObject *copy = onlyCopy(second);
    ASSERT_TRUE(copy);
    // Changes the derived object itself, which must be recorded no more than its making is. The
    // new word also serves to tell this copy from a later one.
    copy->setValueForKey(QStringLiteral("changed"), QStringLiteral("word"));
    EventLoopTurn::finish();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(context.insertedObjects().contains(copy));
    EXPECT_FALSE(context.updatedObjects().contains(second));

    // The undo of the owner's insertion: its copy leaves the ordinary way.
    auto *third = static_cast<CopyingOwner *>(context.insertNewObject(QStringLiteral("Owner")));
    third->setValueForKey(QStringLiteral("third"), QStringLiteral("name"));
    third->remakeDerivedObjects();
    EventLoopTurn::finish();
    // Held weakly, as a shared pointer kept here would itself keep the copy alive and the check
    // for its end would fail.
    std::weak_ptr<ManagedObject> thirdCopy = onlyCopy(third)->weak_from_this();
    QList<KeyChangeKind> heard;
    const KeyObservation copies = third->observeKey(QStringLiteral("copies"), [&heard](const KeyChange &change) {
        if (!change.prior)
            heard << change.kind;
    });
    int copyDeletions = 0;
    const KeyObservation copyGone = thirdCopy.lock()->observeDeletion([&copyDeletions] { ++copyDeletions; });
    // Takes back the insertion of third. Its copy has no step of its own, so it leaves only
    // because its owner does: unregistered at once, with one removal and one deletion told, but
    // alive until finish().
    undo.undo();
    EXPECT_FALSE(registered(third));
    EXPECT_FALSE(registered(thirdCopy.lock().get()));
    EXPECT_EQ(heard, QList<KeyChangeKind>{KeyChangeKind::Removal});
    EXPECT_EQ(copyDeletions, 1);
    EXPECT_TRUE(thirdCopy.lock()) << "kept until the turn ends";
    EventLoopTurn::finish();
    EXPECT_TRUE(thirdCopy.expired());

    undo.redo();
    EXPECT_TRUE(registered(third));
    // The test called for the first remake, the redo for the second. The word "third" below shows
    // that the owner had its name back by the time it made the copy.
    EXPECT_EQ(third->remakes, 2);
    ASSERT_TRUE(onlyCopy(third));
    EXPECT_EQ(onlyCopy(third)->valueForKey(QStringLiteral("word")), QStringLiteral("third"));

    // A deletion takes the copy along; its undo brings the owner back, which
    // makes its copy again.
    context.deleteObject(second);
    EventLoopTurn::finish();
    EXPECT_FALSE(registered(copy));
    undo.undo();
    EXPECT_TRUE(registered(second));
    ASSERT_TRUE(onlyCopy(second));
    // The word is the owner's name and not "changed", so this is a newly made copy and not the
    // deleted one brought back.
    EXPECT_EQ(onlyCopy(second)->valueForKey(QStringLiteral("word")), QStringLiteral("second"));
    EXPECT_EQ(onlyCopy(second)->objectForKey(QStringLiteral("original")), second);
}
