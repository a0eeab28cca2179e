/*
 * Checks that a KeyPathObserver follows a dotted path through managed objects, controllers and
 * user settings, both reading and writing at its end. CountedObserver pairs an observer with a
 * count of its notifications, and the tests change one link or the last key and then look at the
 * count and the value. Where deletion and undo are involved, EventLoopTurn::finish() is called
 * before the results are read. The last two tests cover keys an object lacks, reported through
 * BindingFaults under a handler set for that scope.
 */
#include "BindingTestObjects.h"

#include "platform/bindings/BindingFaults.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/KeyPathObserver.h"
#include "platform/bindings/UserSettingsController.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "support/LogCapture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Name = QStringLiteral("name");

// The callback holds this object's address, so it must stay where it was built; the tests keep it
// as a local.
struct CountedObserver
{
    CountedObserver(KeyPathLink root, const QString &path, BindingOptions options = {})
        : observer(std::move(root), path, std::move(options))
        , observation(observer.observe([this] { ++told; }))
    {
    }

    KeyPathObserver observer;
    // Declared after the observer and so destroyed before it, which ends the callbacks first.
    BindingObservation observation;
    int told = 0;
};

} // namespace

TEST(KeyPathObserver, ReattachesWhenALinkIsReplaced)
{
    BindingTestStore store;
    ManagedObject *first = store.owner(QStringLiteral("first"));
    ManagedObject *second = store.owner(QStringLiteral("second"));
    ManagedObject *item = store.item(first);
    CountedObserver path(KeyPathLink(item), QStringLiteral("owner.name"));
    EXPECT_EQ(path.observer.value(), QStringLiteral("first"));

    first->setValueForKey(QStringLiteral("first, renamed"), Name);
    EXPECT_EQ(path.told, 1) << "the last key";
    EXPECT_EQ(path.observer.value(), QStringLiteral("first, renamed"));

    item->setObjectForKey(second, QStringLiteral("owner"));
    // At least two, not exactly two: replacing a link may notify more than once. The count is
    // reset below so that the later checks can be exact.
    EXPECT_GE(path.told, 2) << "a link";
    EXPECT_EQ(path.observer.value(), QStringLiteral("second"));

    path.told = 0;
    // The first owner still exists but has left the path; a count above zero would mean the
    // observer had kept watching it.
    first->setValueForKey(QStringLiteral("no longer on the path"), Name);
    EXPECT_EQ(path.told, 0);
    second->setValueForKey(QStringLiteral("second, renamed"), Name);
    EXPECT_EQ(path.told, 1) << "the new link is watched";

    // Writing resolves the path as it stands now, so the value lands on the second owner and the
    // first keeps its name.
    path.observer.setValue(QStringLiteral("written"));
    EXPECT_EQ(second->valueForKey(Name), QStringLiteral("written"));
    EXPECT_EQ(first->valueForKey(Name), QStringLiteral("no longer on the path"));

    item->setObjectForKey(nullptr, QStringLiteral("owner"));
    EXPECT_FALSE(path.observer.value().isValid()) << "an empty link answers nothing";
}

TEST(KeyPathObserver, PassesThroughControllersAndUserSettings)
{
    BindingTestStore store;
    FakeDocument document;
    CountedObserver path(KeyPathLink(&document), QStringLiteral("owner.name"));
    // The document has no owner yet, so the path breaks at its first link and gives an invalid
    // value.
    EXPECT_FALSE(path.observer.value().isValid());
    document.setOwner(store.owner(QStringLiteral("owner")));
    EXPECT_EQ(path.told, 1);
    EXPECT_EQ(path.observer.value(), QStringLiteral("owner"));

    const QTemporaryDir folder;
    UserSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    settings.registerDefaults({{QStringLiteral("DisplayUnits"), 0}});
    UserSettingsController root(settings);
    // The controller offers the settings under "values", so the rest of the path is the settings
    // key. The registered 0 answers until a value is stored.
    CountedObserver units(KeyPathLink(&root), QStringLiteral("values.DisplayUnits"));
    EXPECT_EQ(units.observer.value(), 0);
    settings.setInteger(2, QStringLiteral("DisplayUnits"));
    EXPECT_EQ(units.told, 1);
    EXPECT_EQ(units.observer.value(), 2);
    units.observer.setValue(1);
    EXPECT_EQ(settings.integerForKey(QStringLiteral("DisplayUnits")), 1);
}

TEST(KeyPathObserver, ADeletedObjectOnThePathAnswersNothingUntilUndoBringsItBack)
{
    BindingTestStore store;
    ManagedObject *owner = store.owner(QStringLiteral("owner"));
    ManagedObject *item = store.item(owner);
    EventLoopTurn::finish();
    // Drops the making of the objects from the history, so that the undo below takes back the
    // deletion alone.
    store.undo.removeAllActions();

    // The same owner is reached in three ways: through another object's link, as the root itself,
    // and through a controller. A deletion has to be noticed in each case.
    CountedObserver throughLink(KeyPathLink(item), QStringLiteral("owner.name"));
    CountedObserver fromRoot(KeyPathLink(owner), QStringLiteral("name"));
    FakeDocument document;
    document.setOwner(owner);
    CountedObserver throughController(KeyPathLink(&document), QStringLiteral("owner.name"));

    store.context.deleteObject(owner);
    EventLoopTurn::finish();
    for (const CountedObserver *path : {&throughLink, &fromRoot, &throughController}) {
        EXPECT_GE(path->told, 1);
        EXPECT_FALSE(path->observer.value().isValid());
    }

    store.undo.undo();
    EventLoopTurn::finish();
    for (const CountedObserver *path : {&throughLink, &fromRoot, &throughController}) {
        // One notification for the deletion and at least one more for the return.
        EXPECT_GE(path->told, 2);
        EXPECT_EQ(path->observer.value(), QStringLiteral("owner"));
    }
}

TEST(KeyPathObserver, AKeyTheObjectLacksIsAFaultAndNotApplicable)
{
    BindingTestStore store;
    ManagedObject *item = store.item(store.owner(QStringLiteral("owner")));
    QStringList faults;
    // Collects the fault messages for this test, so that they can be counted and read.
    const BindingFaults::ScopedHandler recorded([&](const QString &message) { faults << message; });

    const KeyPathObserver misspelt(KeyPathLink(item), QStringLiteral("owner.nmae"));
    EXPECT_TRUE(isBindingMarker(misspelt.value(), BindingMarker::NotApplicable));
    ASSERT_EQ(faults.size(), 1);
    // The message names both the key and the kind of object lacking it, which is what finds a
    // misspelt path.
    EXPECT_TRUE(faults.first().contains(QLatin1String("\"nmae\" of Owner")));

    // The same wrong path with the option off: the marker is still answered, but the list of
    // faults stays at one.
    const KeyPathObserver allowed(KeyPathLink(item), QStringLiteral("owner.nmae"),
                                  {.raisesForNotApplicableKeys = false});
    EXPECT_TRUE(isBindingMarker(allowed.value(), BindingMarker::NotApplicable));
    EXPECT_EQ(faults.size(), 1) << "not a fault where the options allow it";
}

TEST(KeyPathObserver, AMissingKeyIsLoggedOnceAtRunTime)
{
    BindingTestStore store;
    ManagedObject *item = store.item();
    const BindingFaults::ScopedHandler runTime(BindingFaults::logOnce);
    const LogCapture log;
    // A new observer is made on each pass, so the single line expected below shows that logOnce
    // remembers the fault beyond the life of one observer.
    for (int i = 0; i < 3; ++i) {
        const KeyPathObserver missing(KeyPathLink(item), QStringLiteral("colour"));
        EXPECT_TRUE(isBindingMarker(missing.value(), BindingMarker::NotApplicable));
    }
    EXPECT_EQ(log.linesContaining(QStringLiteral("\"colour\" of Item")).size(), 1);
}
