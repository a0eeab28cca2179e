/*
 * Exercises a ManagedObjectContext through its objects: inserting, setting values, relationships
 * and their inverses, observing, deleting, fetching, finding by URI and undoing. Most tests share
 * a fixture that gives them a fresh context, insert objects by entity name, change one side of
 * something and then read the other side. The entities and their defaults come from
 * storeTestModel(). EventLoopTurn::finish() closes a turn where a test needs its earlier changes
 * settled, above all to part one undo step from the next.
 */
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/AttributeKey.h"
#include "platform/store/TypedAttributeKey.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"
#include "tests/platform/store/StoreTestModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString items = QStringLiteral("items");
const QString owner = QStringLiteral("owner");
const QString tags = QStringLiteral("tags");
const QString badge = QStringLiteral("badge");

// GoogleTest builds a new fixture for each test, so no object or change carries over from one test
// to another.
class ContextTest : public ::testing::Test
{
protected:
    ContextTest() : context(storeTestModel()) {}
    // A destructor's body runs before members are destroyed, so the turn finishes while the
    // context still exists.
    ~ContextTest() override { EventLoopTurn::finish(); }

    // Gives null for an entity the model doesn't have. Tests use the pointer as long as the
    // context lives and don't delete it.
    ManagedObject *insert(const char *entity) { return context.insertNewObject(QString::fromLatin1(entity)); }

    ManagedObjectContext context;
};

} // namespace

TEST_F(ContextTest, InsertionSetsDefaultsAndRefusesUnknownEntities)
{
    ManagedObject *o = insert("Owner");
    EXPECT_EQ(o->valueForKey(QStringLiteral("name")), QVariant(QStringLiteral("untitled")));
    EXPECT_EQ(o->valueForKey(QStringLiteral("medium")), QVariant(qint32(-1)));
    // An attribute without a default starts as an invalid QVariant, not as zero.
    EXPECT_FALSE(o->valueForKey(QStringLiteral("large")).isValid());
    EXPECT_EQ(o->defaultAttributeValueForKey(QStringLiteral("ratio")), QVariant(0.5f));
    EXPECT_FALSE(o->defaultAttributeValueForKey(QStringLiteral("nothing")).isValid());
    EXPECT_EQ(insert("Nonsense"), nullptr);
    // The refused insertion just above must leave no trace, so the owner is still the sole
    // inserted object.
    EXPECT_EQ(context.insertedObjects(), QList<ManagedObject *>{o});
}

namespace {

// Adds nothing to its base: the dynamic type alone tells a test which factory made an object. The
// same goes for Stand.
class Special : public ManagedObject
{
};

class Stand : public ManagedObject
{
};

} // namespace

TEST_F(ContextTest, AScopedClassStandsInForItsScopeOnly)
{
    const ManagedObjectClassRegistry::ScopedRegistration special(QStringLiteral("SpecialItem"),
                                                                 ManagedObjectClassRegistry::factoryOf<Special>());
    {
        // Registers over the class already set for the same entity. When the block ends, that
        // earlier registration must be in force again, not an empty one.
        const ManagedObjectClassRegistry::ScopedRegistration standIn(QStringLiteral("SpecialItem"),
                                                                     ManagedObjectClassRegistry::factoryOf<Stand>());
        // Item has no class registered at this point, so the end of the block must take the
        // registration away rather than put another back.
        const ManagedObjectClassRegistry::ScopedRegistration first(QStringLiteral("Item"),
                                                                   ManagedObjectClassRegistry::factoryOf<Stand>());
        EXPECT_TRUE(dynamic_cast<Stand *>(insert("SpecialItem")));
        EXPECT_TRUE(dynamic_cast<Stand *>(insert("Item")));
    }
    EXPECT_TRUE(dynamic_cast<Special *>(insert("SpecialItem"))) << "the class before comes back";
    // Nothing is registered for VerySpecialItem itself. It gets the class of SpecialItem, the
    // entity it descends from.
    EXPECT_TRUE(dynamic_cast<Special *>(insert("VerySpecialItem")));
    ManagedObject *item = insert("Item");
    EXPECT_FALSE(dynamic_cast<Stand *>(item) || dynamic_cast<Special *>(item)) << "an entity that had none has none again";
}

TEST_F(ContextTest, ValuesAreNormalisedToTheAttributeTypeAndWrongTypesRefused)
{
    ManagedObject *o = insert("Owner");
    // The value arrives as 64 bits and is stored as the attribute's own type, so readers get a
    // Short whatever integer type the caller passed.
    o->setValueForKey(qint64(7), QStringLiteral("small"));
    EXPECT_EQ(o->valueForKey(QStringLiteral("small")).typeId(), QMetaType::Short);
    // Text that can't become an int32 is dropped without touching the value, which stays at the
    // default of -1.
    o->setValueForKey(QStringLiteral("text"), QStringLiteral("medium"));
    EXPECT_EQ(o->valueForKey(QStringLiteral("medium")), QVariant(qint32(-1)));
}

TEST_F(ContextTest, InversesFollowEveryKindOfRelationshipChange)
{
    ManagedObject *a = insert("Owner");
    ManagedObject *b = insert("Owner");
    ManagedObject *item = insert("Item");

    // to-one side of a one-to-many, then moving it to another owner
    item->setObjectForKey(a, owner);
    EXPECT_TRUE(a->objectsForKey(items).contains(item));
    // Works from the to-many side this time. An item has one owner, so joining b has to set the
    // item's owner and take it out of a's items in the same call.
    b->addObjectForKey(item, items);
    EXPECT_EQ(item->objectForKey(owner), b);
    EXPECT_FALSE(a->objectsForKey(items).contains(item));
    b->removeObjectForKey(item, items);
    EXPECT_EQ(item->objectForKey(owner), nullptr);

    // one-to-one: taking a badge from its holder clears the holder
    ManagedObject *badgeObject = insert("Badge");
    a->setObjectForKey(badgeObject, badge);
    b->setObjectForKey(badgeObject, badge);
    EXPECT_EQ(a->objectForKey(badge), nullptr);
    EXPECT_EQ(badgeObject->objectForKey(owner), b);

    // many-to-many
    ManagedObject *tag = insert("Tag");
    ManagedObject *other = insert("SpecialItem");
    // Replaces the whole membership at once, and each new member must gain the tag on its own
    // side. The second member is a SpecialItem, which passes where the relationship expects an
    // Item.
    tag->setObjectsForKey({item, other}, items);
    EXPECT_TRUE(item->objectsForKey(tags).contains(tag));
    EXPECT_TRUE(other->objectsForKey(tags).contains(tag));
    // Going from {item, other} to {other} leaves out just the item, so the inverse is undone for
    // that one.
    tag->setObjectsForKey({other}, items);
    EXPECT_FALSE(item->objectsForKey(tags).contains(tag));

    // wrong destination entity and objects of another context are refused
    item->setObjectForKey(tag, owner);
    EXPECT_EQ(item->objectForKey(owner), nullptr);
    ManagedObjectContext elsewhere(storeTestModel());
    // This owner has the right entity, so belonging to another context is the one reason left to
    // refuse it.
    item->setObjectForKey(elsewhere.insertNewObject(QStringLiteral("Owner")), owner);
    EXPECT_EQ(item->objectForKey(owner), nullptr);
}

// Thousands of objects with to-one relationships share the memory of their
// slots; an object kept past its context (as undo actions keep them) keeps
// its relationships while other contexts come and go.
TEST(ContextToOneSlots, ManyObjectsKeepTheirOwnRelationshipsAndOutliveTheirContext)
{
    constexpr int pairs = 3000;
    // Both ends of one pair are held. With just one held, the other could be destroyed and there
    // would be no relationship left to check.
    std::shared_ptr<ManagedObject> keptBadge;
    std::shared_ptr<ManagedObject> keptOwner;
    {
        ManagedObjectContext context(storeTestModel());
        std::vector<ManagedObject *> owners;
        std::vector<ManagedObject *> badges;
        for (int i = 0; i < pairs; ++i) {
            owners.push_back(context.insertNewObject(QStringLiteral("Owner")));
            badges.push_back(context.insertNewObject(QStringLiteral("Badge")));
            badges.back()->setObjectForKey(owners.back(), owner);
        }
        // Counts the mismatches and checks the sum once, so a failure gives one message instead of
        // thousands. The third condition reads a relationship that was never set: it must be null,
        // and would not be if two objects were given overlapping slots.
        int mismatched = 0;
        for (int i = 0; i < pairs; ++i)
            mismatched += badges[size_t(i)]->objectForKey(owner) != owners[size_t(i)]
                || owners[size_t(i)]->objectForKey(badge) != badges[size_t(i)]
                || badges[size_t(i)]->objectForKey(QStringLiteral("guardedTag")) != nullptr;
        EXPECT_EQ(mismatched, 0);
        // The last were given slots from the memory the context was still
        // handing out when it went.
        keptBadge = badges.back()->shared_from_this();
        keptOwner = owners.back()->shared_from_this();
        // Has to come inside the block, while the context is still there for whatever the turn has
        // left to do.
        EventLoopTurn::finish();
    }
    // Each round makes 6000 more objects and joins them in pairs. Had the first context's slot
    // memory been given back with it, these objects would probably be handed the same memory and
    // write their own targets over those of the kept pair.
    for (int round = 0; round < 2; ++round) {
        ManagedObjectContext later(storeTestModel());
        for (int i = 0; i < pairs; ++i)
            later.insertNewObject(QStringLiteral("Badge"))->setObjectForKey(later.insertNewObject(QStringLiteral("Owner")), owner);
        EventLoopTurn::finish();
    }
    EXPECT_EQ(keptBadge->objectForKey(owner), keptOwner.get());
    EXPECT_EQ(keptOwner->objectForKey(badge), keptBadge.get());
}

TEST_F(ContextTest, ObserversSeeWillAndDidWithTheObjectsOfToManyChanges)
{
    ManagedObject *a = insert("Owner");
    ManagedObject *item = insert("Item");
    QStringList seen;
    // Writes a change as stage, key, kind and number of objects, for instance "will items insert
    // 1". The names are picked by the numeric value of the kind, so their order must match the
    // order of KeyChangeKind.
    auto record = [&](const KeyChange &change) {
        const char *kinds[] = {"set", "insert", "remove"};
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(change.prior ? "will" : "did", change.key, kinds[int(change.kind)])
                    .arg(change.objects.size());
    };
    KeyObservation onItems = a->observeKey(items, record);
    KeyObservation onOwner = item->observeKey(owner, record);
    // Sets one side, but both are heard. The inverse's will and did fall between the will and did
    // of the key that was set, so an observer of the owner hears its did when both sides are in
    // place. A to-one change carries no objects, hence the 0.
    item->setObjectForKey(a, owner);
    EXPECT_EQ(seen, (QStringList{"will owner set 0", "will items insert 1", "did items insert 1", "did owner set 0"}));
    seen.clear();
    onOwner.reset();
    a->removeObjectForKey(item, items);
    EXPECT_EQ(seen, (QStringList{"will items remove 1", "did items remove 1"}));
    seen.clear();
    {
        // Moving the observation hands over its lifetime: it ends with this block although onItems
        // is still in scope, and the addition that follows goes unheard.
        KeyObservation gone = std::move(onItems);
    }
    a->addObjectForKey(item, items);
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(ContextTest, AKeyOfEveryObjectIsObservedAfterEachChangeAndObjectsOwnObserversAndOnlyInItsContext)
{
    ManagedObject *before = insert("Owner");
    QStringList seen;
    // Makes a recorder that puts a label before each change. It reads the name from the object at
    // the time of the call, so a will shows the old value and a did the new one.
    const auto record = [&seen](const char *who) {
        return [&seen, who](const KeyChange &change) {
            seen << QStringLiteral("%1 %2 %3 %4")
                        .arg(who, change.prior ? "will" : "did", change.key,
                             change.object->valueForKey(QStringLiteral("name")).toString());
        };
    };
    KeyObservation everyName = context.observeKeyOfEveryObject(
        QStringLiteral("name"), std::make_shared<const KeyObserverList::Callback>(record("every")));
    const KeyObservation ownName = before->observeKey(QStringLiteral("name"), record("own"));
    // Inserted after the observation began, and still covered by it.
    ManagedObject *after = insert("Owner");
    ManagedObjectContext elsewhere(storeTestModel());
    ManagedObject *outside = elsewhere.insertNewObject(QStringLiteral("Owner"));

    before->setValueForKey(QStringLiteral("first"), QStringLiteral("name"));
    after->setValueForKey(QStringLiteral("second"), QStringLiteral("name"));
    // A change of another key, which the observer of every name must not hear.
    after->setValueForKey(qint16(3), QStringLiteral("small"));
    outside->setValueForKey(QStringLiteral("outside"), QStringLiteral("name"));
    // The first change gives three entries: the object's own observer before and after, then the
    // context's observer, which is told afterwards only. The second object has no observer of its
    // own and gives one. The changes of small and of the outside object give none.
    EXPECT_EQ(seen, (QStringList{"own will name untitled", "own did name first", "every did name first",
                                 "every did name second"}));

    seen.clear();
    everyName.reset();
    after->setValueForKey(QStringLiteral("third"), QStringLiteral("name"));
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(ContextTest, DeleteRulesCascadeNullifyAndDeny)
{
    ManagedObject *a = insert("Owner");
    ManagedObject *item = insert("Item");
    ManagedObject *tag = insert("Tag");
    ManagedObject *badgeObject = insert("Badge");
    // Builds a chain: the owner holds the item and the badge, the item holds the tag, and the tag
    // is guarded by the same badge. Each link has a different delete rule.
    a->addObjectForKey(item, items);
    a->setObjectForKey(badgeObject, badge);
    item->addObjectForKey(tag, tags);
    tag->setObjectForKey(badgeObject, QStringLiteral("guard"));

    EXPECT_FALSE(context.deleteObject(tag)) << "the tag's guard denies";
    EXPECT_FALSE(tag->isDeleted());

    // With the guard gone nothing denies any longer, and the badge has one relationship fewer when
    // the owner goes.
    tag->setObjectForKey(nullptr, QStringLiteral("guard"));
    EXPECT_TRUE(context.deleteObject(a));
    EXPECT_TRUE(item->isDeleted()) << "items cascade";
    EXPECT_FALSE(badgeObject->isDeleted()) << "the badge is only nullified";
    EXPECT_EQ(badgeObject->objectForKey(owner), nullptr);
    EXPECT_TRUE(tag->objectsForKey(items).isEmpty());
    // Four objects were inserted. The owner and its cascaded item are gone, which leaves the tag
    // and the badge.
    EXPECT_EQ(context.registeredObjects().size(), 2);
}

TEST_F(ContextTest, FetchesSubentitiesWithPredicateSortAndLimit)
{
    // Ranks are out of order on purpose, so neither insertion order nor entity order can pass for
    // the sorted result.
    const std::pair<const char *, int> made[] = {{"Item", 3}, {"SpecialItem", 1}, {"VerySpecialItem", 2}, {"Item", 5}};
    for (const auto &[entity, rank] : made)
        insert(entity)->setValueForKey(rank, QStringLiteral("rank"));
    insert("Tag");

    FetchRequest request;
    request.entityName = QStringLiteral("Item");
    EXPECT_EQ(context.executeFetchRequest(request).size(), 4);
    // Finds the SpecialItem and the VerySpecialItem below it. Without subentities just the first
    // is left.
    request.entityName = QStringLiteral("SpecialItem");
    EXPECT_EQ(context.executeFetchRequest(request).size(), 2);
    request.includesSubentities = false;
    EXPECT_EQ(context.executeFetchRequest(request).size(), 1);

    // Starts afresh so that the switched-off subentities from above don't carry over into this
    // request.
    request = {};
    request.entityName = QStringLiteral("Item");
    request.predicate = [](const ManagedObject &o) { return o.valueForKey(QStringLiteral("rank")).toInt() > 1; };
    request.sortKeys = {{QStringLiteral("rank"), false}};
    // The limit counts after filtering and sorting. Ranks 3, 1, 2, 5 lose the 1, sort downwards to
    // 5, 3, 2 and are cut to 5, 3. Cutting first would have given 3, 2.
    request.fetchLimit = 2;
    QList<int> ranks;
    for (ManagedObject *o : context.executeFetchRequest(request))
        ranks << o->valueForKey(QStringLiteral("rank")).toInt();
    EXPECT_EQ(ranks, (QList<int>{5, 3}));
}

TEST_F(ContextTest, ObjectURIsAndSenderAddressesFindLiveObjectsOnly)
{
    ManagedObject *item = insert("Item");
    // Any address may be asked about, even one of something that is no managed object. The answer
    // is then null.
    const int notAnObject = 0;
    EXPECT_EQ(context.registeredObject(item), item);
    EXPECT_EQ(context.registeredObject(&notAnObject), nullptr);
    const QString uri = item->objectURI();
    EXPECT_TRUE(uri.startsWith(QStringLiteral("x-orvane://") + context.storeIdentifier() + QStringLiteral("/Item/p")));
    ManagedObject *tag = insert("Tag");
    EXPECT_EQ(context.objectWithURI(uri), item);
    EXPECT_EQ(context.objectWithURI(tag->objectURI()), tag);
    {
        // The index must answer as the context does, so the lookups below are asked of both.
        const ObjectURIIndex index = context.uriIndex();
        EXPECT_EQ(index.objectWithURI(uri), item);
        EXPECT_EQ(index.objectWithURI(tag->objectURI()), tag);
    }
    // Keeps the store and the object's own part but names another entity. The object exists, yet
    // the URI must not find it, since the entity is part of the identity.
    QString otherEntity = uri;
    otherEntity.replace(QStringLiteral("/Item/"), QStringLiteral("/Tag/"));
    for (const QString &bad : {otherEntity, QStringLiteral("x-orvane://nope/Item/p1"), QStringLiteral("garbage"),
                               uri + QStringLiteral("x"), QString()}) {
        EXPECT_EQ(context.objectWithURI(bad), nullptr) << qPrintable(bad);
        EXPECT_EQ(context.uriIndex().objectWithURI(bad), nullptr) << qPrintable(bad);
    }
    context.deleteObject(item);
    EXPECT_EQ(context.objectWithURI(uri), nullptr);
    // Takes a new index after the deletion, which must no longer hold the object.
    EXPECT_EQ(context.uriIndex().objectWithURI(uri), nullptr);
    // The pointer serves here as a bare address to look up.
    EXPECT_EQ(context.registeredObject(item), nullptr);
}

// Objects made together and joined together (a series' occurrences) are
// members as if joined one by one: in order, each pointing back, and removed
// the ordinary way. The owner hears of them once.
TEST_F(ContextTest, ObjectsMadeAndJoinedTogetherAreMembersLikeAnyOther)
{
    ManagedObject *a = insert("Owner");
    ManagedObject *before = insert("Item");
    a->addObjectForKey(before, items);
    // An unknown entity gives an empty list rather than a list of nulls, so callers can loop over
    // the result without checking each element.
    EXPECT_TRUE(context.insertNewObjects(QStringLiteral("NoSuchEntity"), 3).isEmpty());
    const QList<ManagedObject *> together = context.insertNewObjects(QStringLiteral("Item"), 3);
    ASSERT_EQ(together.size(), 3);
    QList<KeyChange> heard;
    // Keeps the did changes alone; otherwise the single addition would be counted twice.
    const KeyObservation observation = a->observeKey(items, [&heard](const KeyChange &change) {
        if (!change.prior)
            heard.append(change);
    });
    // Three objects join in one call, and the owner's observer gets one insertion that carries
    // them all, in the order given.
    a->addNewObjectsForKey(together, RelationshipKey(items));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().kind, KeyChangeKind::Insertion);
    EXPECT_EQ(heard.first().objects, together);
    // The expected order: the item that was there first, then the three as they were made. The
    // fetch further down has no sort keys and is expected to give the same order.
    QList<ManagedObject *> made = QList<ManagedObject *>{before} + together;
    for (ManagedObject *item : together)
        EXPECT_EQ(item->objectForKey(owner), a);
    a->addObjectForKey(made[2], items);
    EXPECT_EQ(a->objectsForKey(items).toList(), made) << "a member added again stays once, in its place";
    FetchRequest request;
    request.entityName = QStringLiteral("Item");
    EXPECT_EQ(context.executeFetchRequest(request), made);

    context.deleteObject(before);
    // Takes one member from the front and one from the middle, so the two that remain must close
    // up in order.
    context.deleteObject(made[2]);
    // The later position goes first. Removing the front element before it would shift the others
    // and make index 2 mean a different object.
    made.removeAt(2);
    made.removeFirst();
    EXPECT_EQ(a->objectsForKey(items).toList(), made);
    EXPECT_EQ(context.executeFetchRequest(request), made);
}

// Joining together objects of which one belongs elsewhere moves that one
// the ordinary way: its former owner loses it.
TEST_F(ContextTest, AnObjectJoinedTogetherWithNewOnesLeavesItsFormerOwner)
{
    ManagedObject *former = insert("Owner");
    ManagedObject *a = insert("Owner");
    ManagedObject *moved = insert("Item");
    former->addObjectForKey(moved, items);
    // Puts the item that already has an owner last, beside a new one, so the call meets both kinds
    // and must still keep the order of the list.
    const QList<ManagedObject *> joined{insert("Item"), moved};
    a->addNewObjectsForKey(joined, RelationshipKey(items));
    EXPECT_EQ(a->objectsForKey(items).toList(), joined);
    EXPECT_TRUE(former->objectsForKey(items).isEmpty());
    EXPECT_EQ(moved->objectForKey(owner), a);
}

TEST_F(ContextTest, ChangeSetsFollowInsertUpdateAndDelete)
{
    ManagedObject *kept = insert("Item");
    ManagedObject *gone = insert("Item");
    context.deleteObject(gone);
    EXPECT_EQ(context.insertedObjects(), QList<ManagedObject *>{kept});
    EXPECT_TRUE(context.deletedObjects().isEmpty()) << "inserted and deleted before any save";
    // The pair of insertion and deletion cancels out, but the kept item is still unsaved.
    EXPECT_TRUE(context.hasChanges());
}

// A key resolved on one entity must not hand its slot to an object whose
// entity keeps the same name elsewhere: a sub-entity, an unrelated entity, or
// the entity of another model.
TEST_F(ContextTest, AttributeKeysReadAndWriteTheSameSlotsAsNames)
{
    // Made from a name alone, with no entity. The same key is then used on objects of several
    // entities, which may hold the attribute in different slots or not at all.
    const AttributeKey rank(QStringLiteral("rank"));
    const AttributeKey missing(QStringLiteral("nothing"));
    QString error;
    // Has an Item of its own in which rank comes after another attribute and starts at 5. The key
    // is used on this Item right after those of the test model, so a slot remembered from them
    // must not be reused unchecked.
    const auto otherModel = ManagedObjectModel::fromXml(R"(<model version="1">
  <entity name="Item">
    <attribute name="label" type="string"/>
    <attribute name="rank" type="int32" default="5"/>
  </entity>
</model>)", &error);
    ASSERT_TRUE(otherModel) << qPrintable(error);
    ManagedObjectContext otherContext(otherModel);

    ManagedObject *item = insert("Item");
    ManagedObject *special = insert("VerySpecialItem");
    ManagedObject *other = otherContext.insertNewObject(QStringLiteral("Item"));
    ManagedObject *owner = insert("Owner");
    EventLoopTurn::finish();
    for (ManagedObject *object : {item, special, other}) {
        SCOPED_TRACE(qPrintable(object->entity()->name()));
        const QVariant before = object->primitiveValueForKey(QStringLiteral("rank"));
        EXPECT_EQ(object->primitiveValueForKey(rank), before);
        // Writes by key and reads back by name and by key, so both ways must reach one slot. The
        // value depends on the default: the other model's Item goes from 5 to 15.
        object->setPrimitiveValueForKey(before.toInt() + 10, rank);
        EXPECT_EQ(object->primitiveValueForKey(QStringLiteral("rank")), QVariant(before.toInt() + 10));
        EXPECT_EQ(object->primitiveValueForKey(rank), QVariant(before.toInt() + 10));
    }
    EXPECT_FALSE(owner->primitiveValueForKey(rank).isValid());
    EXPECT_FALSE(item->primitiveValueForKey(missing).isValid());
    // Owner has no rank. The write must be ignored rather than land in the slot of some other
    // attribute.
    owner->setPrimitiveValueForKey(3, rank);
    EXPECT_FALSE(owner->primitiveValueForKey(QStringLiteral("rank")).isValid());

    // A change through a key is tracked for undo like one by name.
    EventLoopTurn::finish();
    UndoManager undoManager;
    context.setUndoManager(&undoManager);
    // The loop above left the item's rank at 10. Undo must go back to that 10, not to the default
    // it had before.
    item->setPrimitiveValueForKey(42, rank);
    EventLoopTurn::finish();
    undoManager.undo();
    EXPECT_EQ(item->primitiveValueForKey(rank), QVariant(10));
    // The undo manager is a local and goes before the fixture's context does, so the context must
    // let go of it first.
    context.setUndoManager(nullptr);
}

TEST_F(ContextTest, TypedKeysReadMissingValuesAsTheModelsDefault)
{
    const TypedAttributeKey<float> ratio(QStringLiteral("ratio"));
    const TypedAttributeKey<QString> name(QStringLiteral("name"));
    const TypedAttributeKey<std::optional<int>> medium(QStringLiteral("medium"));
    const TypedAttributeKey<CalendarDate> day(QStringLiteral("day"));
    ManagedObject *object = insert("Owner");
    // Clears the values given at insertion. The reads below therefore find nothing stored and have
    // to fall back.
    for (const char *key : {"ratio", "name", "medium"})
        object->setValueForKey(QVariant(), QString::fromLatin1(key));
    EXPECT_EQ(object->value(ratio), 0.5f);
    EXPECT_EQ(object->value(name), QStringLiteral("untitled"));
    EXPECT_EQ(object->value(medium), std::nullopt) << "an optional reads a missing value as nothing";
    // The model gives no default for day, so the typed read yields a null date.
    EXPECT_TRUE(object->value(day).isNull());

    object->setValue(medium, std::optional<int>(7));
    object->setValue(day, CalendarDate(2024, 2, 29));
    EXPECT_EQ(object->value(medium), 7);
    EXPECT_EQ(object->primitiveValueForKey(QStringLiteral("day")), QVariant::fromValue(CalendarDate(2024, 2, 29)));
    // Yields the type's own zero. The 0.5 belongs to Owner's ratio and must not leak to an entity
    // that lacks the attribute.
    EXPECT_EQ(insert("Item")->value(ratio), 0.0f) << "an entity without the attribute";
}

// A transient attribute declared as the cache of a stored one is dropped with
// every change of the stored one, by a setter and by undo alike, and its
// observers hear of it.
TEST_F(ContextTest, ADecodedCacheIsDroppedWhenItsValueChanges)
{
    const TypedAttributeKey<QByteArray> blob(QStringLiteral("blob"));
    const AttributeKey cache(QStringLiteral("cache"));
    UndoManager undoManager;
    context.setUndoManager(&undoManager);
    ManagedObject *object = insert("Owner");
    object->setValue(blob, QByteArray("one"));
    // Closes the turn so that setting "one" is a step of its own. The undo further down then takes
    // back "two" alone.
    EventLoopTurn::finish();
    int heard = 0;
    KeyObservation observation = object->observeKey(QStringLiteral("cache"), [&](const KeyChange &change) {
        heard += change.prior ? 0 : 1;
    });

    // Fills the cache by hand, as a decoder would. This write isn't counted: heard is 1 after the
    // fill and the drop together, and the drop is the one announced.
    object->setPrimitiveValueForKey(QStringLiteral("decoded one"), cache);
    object->setValue(blob, QByteArray("two"));
    EXPECT_FALSE(object->primitiveValueForKey(cache).isValid());
    EXPECT_EQ(heard, 1);
    object->setPrimitiveValueForKey(QStringLiteral("decoded two"), cache);
    EventLoopTurn::finish();
    // Undo restores the blob to "one" and drops the cache again. It doesn't bring back "decoded
    // one": the cache isn't restored with its value but has to be filled anew.
    undoManager.undo();
    EXPECT_EQ(object->value(blob), QByteArray("one"));
    EXPECT_FALSE(object->primitiveValueForKey(cache).isValid());
    EXPECT_EQ(heard, 2);
    context.setUndoManager(nullptr);
}

TEST_F(ContextTest, AWorkedOutValueFollowsWhatItIsWorkedOutFromUntilTheObjectHoldsOneOfItsOwn)
{
    // Copy objects need this class for the test, since the worked-out value comes from it. The
    // registration ends with the test.
    const ManagedObjectClassRegistry::ScopedRegistration named(QStringLiteral("Copy"),
                                                                ManagedObjectClassRegistry::factoryOf<NamedCopy>());
    const QString word = QStringLiteral("word");
    ManagedObject *original = insert("Owner");
    original->setValueForKey(QStringLiteral("first"), QStringLiteral("name"));
    ManagedObject *copy = insert("Copy");
    EXPECT_FALSE(copy->valueForKey(word).isValid()) << "with nothing to work it out from, the model's default";
    copy->setObjectForKey(original, QStringLiteral("original"));
    EXPECT_EQ(copy->valueForKey(word), QStringLiteral("first's copy"));

    // Given the worked-out value, the object holds none and follows on.
    copy->setValueForKey(QStringLiteral("first's copy"), word);
    original->setValueForKey(QStringLiteral("second"), QStringLiteral("name"));
    // The primitive read follows as well, so the worked-out value isn't limited to the ordinary
    // getter.
    EXPECT_EQ(copy->primitiveValueForKey(word), QStringLiteral("second's copy"));

    // Differs from the worked-out "second's copy", so the object now holds it and later changes of
    // the original no longer show.
    copy->setValueForKey(QStringLiteral("own"), word);
    original->setValueForKey(QStringLiteral("third"), QStringLiteral("name"));
    EXPECT_EQ(copy->valueForKey(word), QStringLiteral("own"));
    // Equals what would be worked out at this moment, with the original named "third". That
    // releases the object's own value, and the next rename shows through again.
    copy->setValueForKey(QStringLiteral("third's copy"), word);
    original->setValueForKey(QStringLiteral("fourth"), QStringLiteral("name"));
    EXPECT_EQ(copy->valueForKey(word), QStringLiteral("fourth's copy"));
}

TEST_F(ContextTest, ABorrowedValueFollowsItsLenderUntilTheObjectHoldsOneOfItsOwn)
{
    const QString name = QStringLiteral("name");
    const QString original = QStringLiteral("original");
    ManagedObject *lender = insert("Owner");
    ManagedObject *copy = insert("Copy");
    ManagedObject *other = insert("Copy");
    // Read before any lender is set, to compare with again at the end when the lender is gone.
    const QVariant unlent = copy->defaultAttributeValueForKey(name);
    EXPECT_EQ(copy->valueForKey(name), unlent) << "without a lender, the model's default";

    copy->setObjectForKey(lender, original);
    other->setObjectForKey(lender, original);
    EXPECT_EQ(copy->valueForKey(name), QStringLiteral("untitled")) << "the lender's default is lent too";
    lender->setValueForKey(QStringLiteral("first"), name);
    EXPECT_EQ(copy->valueForKey(name), QStringLiteral("first"));

    copy->setValueForKey(QStringLiteral("own"), name);
    lender->setValueForKey(QStringLiteral("second"), name);
    EXPECT_EQ(copy->valueForKey(name), QStringLiteral("own"));
    // Both copies have the same lender. Holding an own value cuts off just the copy that holds it.
    EXPECT_EQ(other->valueForKey(name), QStringLiteral("second"));

    // Given the lender's value, the object lets its own go and follows again.
    copy->setValueForKey(QStringLiteral("second"), name);
    lender->setValueForKey(QStringLiteral("third"), name);
    EXPECT_EQ(copy->valueForKey(name), QStringLiteral("third"));

    other->setValueForKey(QStringLiteral("kept"), name);
    other->setObjectForKey(nullptr, original);
    // A borrowed value isn't kept when its lender goes: this copy falls from "third" back to the
    // model's default, while the other keeps the value it holds itself.
    copy->setObjectForKey(nullptr, original);
    EXPECT_EQ(other->valueForKey(name), QStringLiteral("kept"));
    EXPECT_EQ(copy->valueForKey(name), unlent);
}
