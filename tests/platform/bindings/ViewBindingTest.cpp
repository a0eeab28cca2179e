/*
 * Checks what a single binding does for a view: it gathers the changes of a turn into one call,
 * converts values in both directions, and takes or ignores input according to its options and the
 * values selected. The first tests bind straight to an object, the last one goes through a
 * SelectionController, since only a selection can be empty or mixed.
 */
#include "BindingTestObjects.h"

#include "platform/bindings/BindingFaults.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/SelectionController.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString Rank = QStringLiteral("rank");

} // namespace

TEST(ViewBinding, TellsTheViewOncePerTurn)
{
    BindingTestStore store;
    ManagedObject *item = store.item();
    const auto rank = bindValue(KeyPathLink(item), Rank);
    int told = 0;
    const BindingObservation observation = rank->observe([&] { ++told; });

    for (int i = 1; i <= 3; ++i)
        item->setValueForKey(i, Rank);
    EXPECT_EQ(told, 0) << "not while the turn runs";
    EventLoopTurn::finish();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(rank->value(), 3);

    // The same with the real event loop.
    item->setValueForKey(4, Rank);
    item->setValueForKey(5, Rank);
    QEventLoop loop;
    // The timer only ends the loop. The second call has to come from the running loop itself, as
    // finish() is not used here.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(told, 2);
}

TEST(ViewBinding, ConvertsThroughTheNamedConverter)
{
    BindingTestStore store;
    ManagedObject *item = store.item();
    item->setValueForKey(0, Rank);
    // The converter adds one towards the view and takes one off on the way back: the stored 0 is
    // shown as 1, and an entered 5 is stored as 4.
    const auto page = bindValue(KeyPathLink(item), Rank, {.valueTransformerName = QStringLiteral("OnesBasedIndexVT")});
    EXPECT_EQ(page->value(), 1);
    page->setValue(5);
    EXPECT_EQ(item->valueForKey(Rank), 4);

    QStringList faults;
    const BindingFaults::ScopedHandler recorded([&](const QString &message) { faults << message; });
    // The value is never read here, so the fault for the unknown name comes from making the
    // binding.
    bindValue(KeyPathLink(item), Rank, {.valueTransformerName = QStringLiteral("NoSuchVT")});
    EXPECT_EQ(faults.size(), 1);
}

TEST(ViewBinding, TakesInputAsItsOptionsSay)
{
    BindingTestStore store;
    ManagedObject *first = store.item();
    ManagedObject *second = store.item();
    first->setValueForKey(1, Rank);
    second->setValueForKey(2, Rank);
    ManagedObject *owner = store.owner(QStringLiteral("no rank"));
    // Keeps the defaults, under which differing values may be overwritten. Each of the other three
    // sets one option.
    const BindingOptions mixedAllowed;
    const BindingOptions mixedRefused{.allowsEditingMultipleValuesSelection = false};
    const BindingOptions realOnly{.enabledOnlyForRealValue = true};
    const BindingOptions quiet{.raisesForNotApplicableKeys = false};
    const struct
    {
        const char *selection;
        QList<ManagedObject *> objects;
        BindingOptions options;
        bool editable;
    } cases[] = {
        {"one", {first}, realOnly, true},
        {"none", {}, mixedAllowed, false},
        {"lacking the key", {owner}, quiet, false},
        {"mixed, allowed", {first, second}, mixedAllowed, true},
        {"mixed, refused", {first, second}, mixedRefused, false},
        {"mixed, real values only", {first, second}, realOnly, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selection);
        SelectionController controller;
        controller.setContent(c.objects);
        const auto rank = bindValue(KeyPathLink(&controller), QStringLiteral("selection.rank"), c.options);
        EXPECT_EQ(rank->isEditable(), c.editable);
        // Called even where the binding is not editable, because refused input must leave the
        // objects as they are. The ranks start as 1 and 2, so a 7 can only come from this write.
        rank->setValue(7);
        for (ManagedObject *object : c.objects) {
            // The owner has no rank to compare.
            if (object != owner) {
                EXPECT_EQ(object->valueForKey(Rank) == 7, c.editable);
            }
        }
        // The rows share these objects. Without the reset, both would hold 7 after the allowed
        // mixed write, and the next row would find a common value instead of a mixed one.
        first->setValueForKey(1, Rank);
        second->setValueForKey(2, Rank);
    }
}
