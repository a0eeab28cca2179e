/*
 * Checks what a binding through a SelectionController reads, tells and writes when none, one or
 * several objects are selected. The tests fill a store, give its objects to a controller and bind
 * a key path through it: selection answers one value or marker for all objects together,
 * selectedObjects a list with one entry for each. Changes in the store reach an observer when the
 * turn ends, so the tests that count calls run EventLoopTurn::finish() between a change and its
 * expectation. Reads and writes need no such wait.
 */
#include "BindingTestObjects.h"

#include "platform/bindings/BindingFaults.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/SelectionController.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/runloop/EventLoopTurn.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString NameKey = QStringLiteral("name");

// Gives markers a readable text, so that one string comparison covers markers and real values
// alike and a failed check prints which marker came. Anything that is no marker goes through
// toString().
QString shown(const QVariant &value)
{
    if (isBindingMarker(value, BindingMarker::NoSelection))
        return QStringLiteral("<no selection>");
    if (isBindingMarker(value, BindingMarker::MultipleValues))
        return QStringLiteral("<multiple>");
    if (isBindingMarker(value, BindingMarker::NotApplicable))
        return QStringLiteral("<not applicable>");
    return value.toString();
}

} // namespace

TEST(SelectionController, AnswersTheCommonValueOrAMarker)
{
    BindingTestStore store;
    ManagedObject *a = store.owner(QStringLiteral("a"));
    ManagedObject *alsoA = store.owner(QStringLiteral("a"));
    ManagedObject *b = store.owner(QStringLiteral("b"));
    ManagedObject *item = store.item(); // has no name
    // A key that one object lacks outweighs differing values: for {b, item} the selection answers
    // not applicable and not multiple, while the list still holds b's own value beside the marker.
    // The list keeps the order of the content and its duplicates, as {"a", "a"} shows.
    const struct
    {
        const char *selection;
        QList<ManagedObject *> objects;
        const char *value;
        QStringList values;
    } cases[] = {
        {"none", {}, "<no selection>", {}},
        {"one", {a}, "a", {"a"}},
        {"two equal", {a, alsoA}, "a", {"a", "a"}},
        {"two different", {a, b}, "<multiple>", {"a", "b"}},
        {"one lacking the key", {item}, "<not applicable>", {"<not applicable>"}},
        {"one of two lacking the key", {b, item}, "<not applicable>", {"b", "<not applicable>"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selection);
        SelectionController controller;
        controller.setContent(c.objects);
        // Two of the rows select an item without a name. With the default options such a read
        // would also report a fault, which a later test covers.
        const auto selection = bindValue(KeyPathLink(&controller), QStringLiteral("selection.name"),
                                         {.raisesForNotApplicableKeys = false});
        const auto every = bindValue(KeyPathLink(&controller), QStringLiteral("selectedObjects.name"),
                                     {.raisesForNotApplicableKeys = false});
        EXPECT_EQ(shown(selection->value()), QString::fromUtf8(c.value));
        QStringList values;
        // A single entry can itself be a marker, so each one is turned into text by itself.
        for (const QVariant &value : every->value().toList())
            values << shown(value);
        EXPECT_EQ(values, c.values);
    }
}

// The path goes on beyond the selected objects to their owners, so three things can change its
// value: an object's link to its owner, the content of the controller, and the deletion of a
// selected object.
TEST(SelectionController, FollowsItsContentAndTheObjectsOnTheRestOfThePath)
{
    BindingTestStore store;
    ManagedObject *a = store.owner(QStringLiteral("a"));
    ManagedObject *b = store.owner(QStringLiteral("b"));
    ManagedObject *first = store.item(a);
    ManagedObject *second = store.item(a);
    SelectionController controller;
    controller.setContent({first, second});
    const auto owners = bindValue(KeyPathLink(&controller), QStringLiteral("selection.owner.name"));
    int told = 0;
    // The callback is registered for as long as this object is held. The counter is declared
    // before it because the callback writes to it by reference.
    const BindingObservation observation = owners->observe([&] { ++told; });
    EXPECT_EQ(owners->value(), QStringLiteral("a"));

    // Neither owner changes its name here, only the link moves: first still leads to a, second now
    // to b, and the common value is gone.
    second->setObjectForKey(b, QStringLiteral("owner"));
    EventLoopTurn::finish();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(shown(owners->value()), QStringLiteral("<multiple>"));

    controller.setContent({second});
    EventLoopTurn::finish();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(owners->value(), QStringLiteral("b"));

    // The controller gets no new content. The deleted object leaves the selection by itself, and
    // as it was the last one, the answer is the marker for an empty selection and not the old
    // value b.
    store.context.deleteObject(second);
    EventLoopTurn::finish();
    EXPECT_EQ(told, 3) << "a selected object deleted";
    EXPECT_EQ(shown(owners->value()), QStringLiteral("<no selection>"));
}

// One key of each object is watched apart from longer paths: its changes,
// a deletion and the deletion's undo are told, and read afresh.
TEST(SelectionController, FollowsOneKeyOfEachObject)
{
    BindingTestStore store;
    ManagedObject *a = store.owner(QStringLiteral("a"));
    ManagedObject *b = store.owner(QStringLiteral("a"));
    // Ends the turn that made the owners before anyone observes them, so that the count begins
    // with the rename of b.
    EventLoopTurn::finish();
    SelectionController controller;
    controller.setContent({a, b});
    const auto names = bindValue(KeyPathLink(&controller), QStringLiteral("selection.name"));
    const auto every = bindValue(KeyPathLink(&controller), QStringLiteral("selectedObjects.name"));
    int told = 0;
    const BindingObservation observation = names->observe([&] { ++told; });
    EXPECT_EQ(names->value(), QStringLiteral("a"));

    b->setValueForKey(QStringLiteral("b"), NameKey);
    EventLoopTurn::finish();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(shown(names->value()), QStringLiteral("<multiple>"));

    store.context.deleteObject(b);
    // Closes the deletion as an undo step apart from the rename before it. In one step with the
    // rename, the undo below would bring b back under its first name a, and the common value would
    // stay a.
    EventLoopTurn::finish();
    EXPECT_EQ(told, 2) << "a selected object deleted";
    EXPECT_EQ(names->value(), QStringLiteral("a"));
    EXPECT_EQ(every->value().toList(), QVariantList{QStringLiteral("a")});

    // The object comes back into the selection as well as into the store, without another
    // setContent().
    store.undo.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(told, 3) << "its deletion undone";
    EXPECT_EQ(shown(names->value()), QStringLiteral("<multiple>"));

    // A write through the selection goes to both objects, and they hold it at once, before the
    // turn ends.
    names->setValue(QStringLiteral("c"));
    EXPECT_EQ(a->valueForKey(NameKey), QStringLiteral("c"));
    EXPECT_EQ(b->valueForKey(NameKey), QStringLiteral("c"));
}

// The bindings of one selection share one watch of its objects: each hears
// its own key only, all hear a deletion, and one that ends, or a read made
// in passing, leaves the others hearing.
TEST(SelectionController, BindingsOfSeveralKeysShareOneWatchOfTheObjects)
{
    BindingTestStore store;
    ManagedObject *a = store.owner(QStringLiteral("a"));
    ManagedObject *b = store.owner(QStringLiteral("b"));
    EventLoopTurn::finish();
    SelectionController controller;
    controller.setContent({a, b});
    // This binding and its observation are not const, since both are ended halfway through the
    // test.
    auto names = bindValue(KeyPathLink(&controller), QStringLiteral("selection.name"));
    const auto media = bindValue(KeyPathLink(&controller), QStringLiteral("selection.medium"));
    int namesTold = 0;
    int mediaTold = 0;
    BindingObservation namesWatch = names->observe([&] { ++namesTold; });
    const BindingObservation mediaWatch = media->observe([&] { ++mediaTold; });

    // Only b gets a medium, so it differs from a's and the selection has no common value. The
    // observer of the names must not hear of it.
    b->setValueForKey(qint32(7), QStringLiteral("medium"));
    EventLoopTurn::finish();
    EXPECT_EQ(namesTold, 0);
    EXPECT_EQ(mediaTold, 1);
    EXPECT_EQ(shown(media->value()), QStringLiteral("<multiple>"));

    EXPECT_EQ(shown(controller.valueForKeyPath(NameKey)), QStringLiteral("<multiple>"));
    // Ends the observation and then its binding, which leaves media as the one binding on the
    // shared watch. The change of a that follows is heard only if the watch outlived both.
    namesWatch = {};
    names.reset();
    a->setValueForKey(qint32(7), QStringLiteral("medium"));
    EventLoopTurn::finish();
    EXPECT_EQ(mediaTold, 2);
    EXPECT_EQ(media->value(), QVariant(qint32(7)));

    // Both objects hold 7 by now, so the common value is 7 before and after the deletion. The
    // observer is told all the same, because the set of objects changed.
    store.context.deleteObject(b);
    EventLoopTurn::finish();
    EXPECT_EQ(mediaTold, 3) << "a selected object deleted";
}

TEST(SelectionController, AnObjectLackingTheKeyIsAFaultUnlessTheOptionsAllowIt)
{
    BindingTestStore store;
    SelectionController controller;
    controller.setContent({store.owner(QStringLiteral("a")), store.item()});
    QStringList faults;
    // Collects the faults while it is in scope.
    const BindingFaults::ScopedHandler recorded([&](const QString &message) { faults << message; });
    // The options are left at their defaults. The read still answers the marker, and the one
    // object that lacks the key makes one fault.
    EXPECT_TRUE(isBindingMarker(bindValue(KeyPathLink(&controller), QStringLiteral("selection.name"))->value(),
                                BindingMarker::NotApplicable));
    EXPECT_EQ(faults.size(), 1);
}

TEST(SelectionController, AWriteSetsEveryObjectThatHasTheKeyAsOneUndoStep)
{
    BindingTestStore store;
    ManagedObject *a = store.owner(QStringLiteral("a"));
    ManagedObject *b = store.owner(QStringLiteral("b"));
    ManagedObject *item = store.item();
    // Ends the turn that made the objects and drops its step, so that the step undone below can
    // only come from the write.
    EventLoopTurn::finish();
    store.undo.removeAllActions();
    SelectionController controller;
    controller.setContent({a, item, b});

    const auto name = bindValue(KeyPathLink(&controller), QStringLiteral("selection.name"),
                                {.raisesForNotApplicableKeys = false});
    // Without the item the names a and b read as multiple; with it the answer would be not
    // applicable. The binding was made before this and follows the new content.
    controller.setContent({a, b});
    ASSERT_EQ(shown(name->value()), QStringLiteral("<multiple>"));
    controller.setContent({a, item, b});
    // The item has no name and is passed over without stopping the write: a before it and b after
    // it both get the value.
    controller.setValueForKeyPath(QStringLiteral("c"), QStringLiteral("name"), {.raisesForNotApplicableKeys = false});
    EXPECT_EQ(a->valueForKey(NameKey), QStringLiteral("c"));
    EXPECT_EQ(b->valueForKey(NameKey), QStringLiteral("c"));

    // The turn was not ended after the write, yet one undo takes back both names and leaves
    // nothing more to undo.
    store.undo.undo();
    EXPECT_EQ(a->valueForKey(NameKey), QStringLiteral("a"));
    EXPECT_EQ(b->valueForKey(NameKey), QStringLiteral("b"));
    EXPECT_FALSE(store.undo.canUndo()) << "one step";
    store.undo.redo();
    EXPECT_EQ(a->valueForKey(NameKey), QStringLiteral("c"));
    EXPECT_EQ(b->valueForKey(NameKey), QStringLiteral("c"));
}

TEST(SelectionController, ReachedFromAnotherControllersObjects)
{
    BindingTestStore store;
    ManagedObject *a = store.owner(QStringLiteral("a"));
    ManagedObject *b = store.owner(QStringLiteral("b"));
    // A document whose key leads to its own selection, bound through a
    // controller whose content is the document, as panels bind.
    class SelectingDocument : public FakeDocument
    {
    public:
        bool hasKey(const QString &key) const override { return key == QLatin1String("selected"); }
        // Answers a link to the inner controller and not its objects, so the rest of the path,
        // selection.name, is resolved by that controller.
        QVariant valueForKey(const QString &) const override { return KeyPathLink(selected.get()).toValue(); }
        std::unique_ptr<SelectionController> selected = std::make_unique<SelectionController>();
    } document;
    SelectionController activeDocument;
    activeDocument.setContentLinks({KeyPathLink(&document)});
    const auto names = bindValue(KeyPathLink(&activeDocument), QStringLiteral("selection.selected.selection.name"));
    EXPECT_EQ(shown(names->value()), QStringLiteral("<no selection>"));

    // The change happens two steps down the path, in a controller that the binding reaches only
    // through the document.
    document.selected->setContent({a, b});
    EXPECT_EQ(shown(names->value()), QStringLiteral("<multiple>"));
    names->setValue(QStringLiteral("both"));
    EXPECT_EQ(a->valueForKey(NameKey), QStringLiteral("both"));
    EXPECT_EQ(names->value(), QStringLiteral("both"));

    // Now the outer selection is empty while the inner one still holds a and b. The answer is the
    // same marker as at the start, when the inner one was empty.
    activeDocument.setContentLinks({});
    EXPECT_EQ(shown(names->value()), QStringLiteral("<no selection>"));
}
