/*
 * Keeps a graph of model objects in tables by entity and records what changes in it, so that edits
 * can be undone, saved or replaced by a load. Changes collect in one pending batch; processing it,
 * at the end of the turn or sooner, hands it to the undo manager as one action, and reverting that
 * action fills a new batch that becomes the opposite step. Separately, the sets of inserted,
 * updated and deleted objects follow the difference from the last save. An object counts as part
 * of the graph while its m_registration, an owning reference to itself, is set.
 */
#include "platform/store/ManagedObjectContext.h"

#include "platform/PlatformLog.h"
#include "platform/files/FolderHandle.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/store/XmlStoreReader.h"
#include "platform/store/XmlStoreWriter.h"
#include "platform/undo/UndoManager.h"

#include <QDebug>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <utility>

// One member coming into or going out of a to-many relationship. Kept alive:
// undo brings members that went back.
struct ToManyStep
{
    std::shared_ptr<ManagedObject> member;
    KeyChangeKind kind;
};

// The old value of one property, kept at its first change in a turn; of a
// to-many relationship, each member that came or went since, in order. That
// grows with the change, never with the relationship: the first change of a
// relationship of 20,000 members costs what it costs with ten.
struct PropertySnapshot
{
    // Either attribute or relationship is set, not both, and it decides which field below counts:
    // value for an attribute, toOne for a to-one relationship, toMany for a to-many one.
    const AttributeDescription *attribute = nullptr;
    const RelationshipDescription *relationship = nullptr;
    QVariant value;
    std::shared_ptr<ManagedObject> toOne;
    std::vector<ToManyStep> toMany;
};

// The old values of one object in a batch, in the order its properties first changed. The owning
// pointer lets an undo reach the object after it has left the graph.
struct ObjectSnapshot
{
    std::shared_ptr<ManagedObject> object;
    std::vector<PropertySnapshot> properties;
};

// Everything changed since the last processPendingChanges().
struct ManagedObjectContext::ChangeBatch
{
    // May still name objects deleted later in the same batch; processPendingChanges() drops those,
    // so forget() need not search here.
    std::vector<std::shared_ptr<ManagedObject>> inserted;
    std::vector<std::shared_ptr<ManagedObject>> deleted;
    std::vector<ObjectSnapshot> changed;
    // The position of an object in changed, to find its snapshots without a search. Positions stay
    // right because changed is only appended to while the batch is pending, and the raw keys stay
    // valid because changed owns the objects.
    QHash<const ManagedObject *, size_t> changedIndex;
    // Inserted and deleted within the batch: nothing to undo, but kept until
    // the batch is processed, as callers may still hold them.
    std::vector<std::shared_ptr<ManagedObject>> discarded;

    bool isEmpty() const { return inserted.empty() && deleted.empty() && changed.empty(); }
};

namespace {

std::shared_ptr<ManagedObject> shared(ManagedObject *object)
{
    return object ? object->shared_from_this() : nullptr;
}

} // namespace

// The visitor runs during the walk over the tables, so it must not register or unregister objects.
// Entities come in hash order, which is unspecified.
template<class Visit>
void ManagedObjectContext::forEachRegistered(Visit visit) const
{
    for (const ObjectSet &objects : m_objectsByEntity)
        for (ManagedObject *object : objects)
            visit(*object);
}

// The random store identifier keeps the URIs of a new graph apart from those of other stores; a
// load replaces it with the identifier read.
ManagedObjectContext::ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model, QObject *parent)
    : QObject(parent)
    , m_model(std::move(model))
    , m_storeIdentifier(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_pending(std::make_unique<ChangeBatch>())
{
}

ManagedObjectContext::~ManagedObjectContext()
{
    // The undo actions capture this context and would call into it after its end. The QPointer is
    // null if the undo manager went first.
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
    discardContent();
}

// Objects may outlive the context in undo actions of their own; they must not
// reach back into it.
void ManagedObjectContext::discardContent()
{
    // Let go only once every table is empty: letting go may end an object.
    std::vector<std::shared_ptr<ManagedObject>> registered;
    forEachRegistered([&registered](ManagedObject &object) {
        object.m_context = nullptr;
        // Moving the reference out marks the object as unregistered and keeps it alive in the
        // local vector until the function returns, after the tables are cleared.
        registered.push_back(std::move(object.m_registration));
    });
    // Deleted objects are no longer in the tables, so the walk above misses them; they are reached
    // through the two lists that own them.
    for (const auto &object : m_deletedOwners)
        object->m_context = nullptr;
    for (const auto &object : m_pending->deleted)
        object->m_context = nullptr;
    m_objectsByEntity.clear();
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_deletedOwners.clear();
    m_remakes.clear();
    m_remakeQueued.clear();
    // A fresh batch rather than none, as m_pending is dereferenced elsewhere without a null test.
    m_pending = std::make_unique<ChangeBatch>();
}

// Switching managers takes this context's actions away from the old one. Changes still pending are
// kept, and go to whichever manager is set when they are processed.
void ManagedObjectContext::setUndoManager(UndoManager *undoManager)
{
    if (m_undoManager) {
        disconnect(m_undoManager, nullptr, this, nullptr);
        m_undoManager->removeAllActionsWithTarget(this);
    }
    m_undoManager = undoManager;
    if (m_undoManager)
        connect(m_undoManager, &UndoManager::checkpoint, this, &ManagedObjectContext::processPendingChanges);
}

// Insertion and deletion -----------------------------------------------------

ManagedObject *ManagedObjectContext::insertNewObject(const QString &entityName)
{
    const EntityDescription *entity = m_model->entity(entityName);
    if (!entity) {
        qCWarning(platformLog, "ManagedObjectContext::insertNewObject: the model has no entity \"%s\"", qPrintable(entityName));
        return nullptr;
    }
    return insertMadeObject(ManagedObjectClassRegistry::create(*entity), entity);
}

QList<ManagedObject *> ManagedObjectContext::insertNewObjects(const QString &entityName, qsizetype count)
{
    QList<ManagedObject *> made;
    const EntityDescription *entity = m_model->entity(entityName);
    // A count of zero or less gives an empty list without a log line; an unknown entity is logged.
    if (!entity || count <= 0) {
        if (!entity)
            qCWarning(platformLog, "ManagedObjectContext::insertNewObjects: the model has no entity \"%s\"",
                      qPrintable(entityName));
        return made;
    }
    m_objectsByEntity[entity].reserveMore(count);
    made.reserve(count);
    for (std::shared_ptr<ManagedObject> &object : ManagedObjectClassRegistry::createMany(*entity, count))
        made.append(insertMadeObject(std::move(object), entity));
    return made;
}

// Common end of both ways to insert. setUp() comes first, because registering needs the entity and
// the flag set after it, and the wake-up hook comes last, so that it runs on an object already in
// the graph. The returned pointer is not owning: the registration keeps the object alive.
ManagedObject *ManagedObjectContext::insertMadeObject(std::shared_ptr<ManagedObject> object,
                                                      const EntityDescription *entity)
{
    object->setUp(entity, this, m_nextNumber++, m_pieces);
    // Set before registerObject(), which reads it to decide on m_inserted. Derived objects stay
    // out of that set and of the pending batch, so making them neither counts as an unsaved change
    // nor adds an undo step.
    object->m_insertedSinceSave = !entity->isDerived();
    registerObject(object);
    if (!entity->isDerived()) {
        object->m_pendingInsert = true;
        m_pending->inserted.push_back(object);
        schedulePendingChanges();
    }
    object->awakeFromInsert();
    return object.get();
}

void ManagedObjectContext::registerObject(const std::shared_ptr<ManagedObject> &object)
{
    // The object now owns itself through this reference, and the tables hold plain pointers only.
    // It lives until unregister() or discardContent() takes the reference away.
    object->m_registration = object;
    // Only an unregistered object comes here: new, or its deletion undone.
    m_objectsByEntity[object->m_entity].insertNew(object.get());
    if (object->m_insertedSinceSave)
        m_inserted.insert(object.get());
}

qsizetype ManagedObjectContext::registeredCount() const
{
    qsizetype count = 0;
    for (const ObjectSet &objects : m_objectsByEntity)
        count += objects.size();
    return count;
}

void ManagedObjectContext::reserveRegistrations(const std::vector<std::pair<const EntityDescription *, qsizetype>> &counts)
{
    // A big document brings a hundred thousand objects of a few entities:
    // tables grown as they come would be rehashed a dozen times each.
    for (const auto &[entity, count] : counts)
        m_objectsByEntity[entity].reserve(count);
}

// Works in four passes: gather what goes, check the deny rules, cut the relationships, take the
// objects out. Nothing is changed before the deny check has passed for the whole group, so a
// refusal leaves the graph as it was.
bool ManagedObjectContext::deleteObject(ManagedObject *object)
{
    // A second deletion of the same object ends here, since the first one reset its registration.
    if (!object || object->m_context != this || !object->m_registration)
        return false;
    // Everything the cascade rule takes along, owner first. Most deletions
    // (a series' occurrences, by the thousand) take nothing along, and need
    // no set to find what is doomed already.
    QList<ManagedObject *> doomed{object};
    const auto &relationships = object->m_entity->relationships();
    const bool cascades = std::any_of(relationships.begin(), relationships.end(), [](const RelationshipDescription *r) {
        return r->deleteRule == DeleteRule::Cascade;
    });
    ObjectSet doomedSet(cascades ? doomed : QList<ManagedObject *>());
    // The list grows while it is walked, hence the index instead of an iterator. If A owns B and
    // C, and B owns D, the list becomes A, B, C, D.
    for (qsizetype i = 0; cascades && i < doomed.size(); ++i) {
        for (const RelationshipDescription *relationship : doomed[i]->m_entity->relationships()) {
            if (relationship->deleteRule != DeleteRule::Cascade)
                continue;
            const QList<ManagedObject *> owned = relationship->toMany
                ? doomed[i]->members(relationship).toList()
                : QList<ManagedObject *>{doomed[i]->m_toOne[size_t(relationship->slot)]};
            for (ManagedObject *target : owned) {
                // insert() tells whether the target was new, so an object owned twice is listed
                // once and a cycle of cascading relationships comes to an end.
                if (target && doomedSet.insert(target))
                    doomed.append(target);
            }
        }
    }
    // The deny rule is checked for each doomed object, not just the first. A held object that goes
    // along in the same deletion does not block it.
    for (ManagedObject *candidate : std::as_const(doomed)) {
        for (const RelationshipDescription *relationship : candidate->m_entity->relationships()) {
            if (relationship->deleteRule != DeleteRule::Deny)
                continue;
            const QList<ManagedObject *> held = relationship->toMany
                ? candidate->members(relationship).toList()
                : QList<ManagedObject *>{candidate->m_toOne[size_t(relationship->slot)]};
            // Without a cascade the set was left empty, and the object itself is the only one
            // doomed.
            const auto isDoomed = [&](ManagedObject *o) { return cascades ? doomedSet.contains(o) : o == object; };
            if (std::any_of(held.begin(), held.end(), [&](ManagedObject *o) { return o && !isDoomed(o); })) {
                qCWarning(platformLog, "ManagedObjectContext::deleteObject: %s.%s denies the deletion",
                          qPrintable(candidate->m_entity->name()), qPrintable(relationship->name));
                return false;
            }
        }
    }
    // forget() drops the registrations, so these references keep the objects valid for the rest of
    // the function.
    std::vector<std::shared_ptr<ManagedObject>> keepAlive;
    for (ManagedObject *doomedObject : std::as_const(doomed))
        keepAlive.push_back(shared(doomedObject));
    // All links are cut while the whole group is still registered, because forget() leaves
    // relationships alone.
    for (ManagedObject *doomedObject : std::as_const(doomed)) {
        for (const RelationshipDescription *relationship : doomedObject->m_entity->relationships()) {
            if (relationship->toMany) {
                // Walks a copy, as each erasure changes the member set itself.
                for (ManagedObject *target : doomedObject->members(relationship).toList())
                    doomedObject->eraseFromToMany(relationship, target, true);
            } else {
                doomedObject->assignToOne(relationship, nullptr, true);
            }
        }
    }
    for (ManagedObject *doomedObject : std::as_const(doomed))
        forget(doomedObject);
    return true;
}

// Takes a live object out of the graph (a deletion, or the undo of an
// insertion) without touching its relationships.
void ManagedObjectContext::forget(ManagedObject *object)
{
    // unregister() resets the object's own reference; this one keeps it alive for the steps that
    // follow.
    std::shared_ptr<ManagedObject> owner = shared(object);
    if (object->m_entity->isDerived()) {
        unregister(object);
        releaseAtEndOfTurn(std::move(owner));
        object->notifyDeletionObservers();
        return;
    }
    // No step holds what was derived from the object: it is deleted the
    // ordinary way, so that everything following it hears it go (a deletion
    // has taken it along already; the undo of an insertion has not).
    deleteDerivedMembers(*object);
    unregister(object);
    m_updated.remove(object);
    object->m_updatedSinceSave = false;
    // An object inserted since the last save is unknown to the store, so losing it leaves no
    // difference to report. One that was saved is listed as deleted, and m_deletedOwners keeps the
    // plain pointer in m_deleted valid.
    if (object->m_insertedSinceSave) {
        m_inserted.remove(object);
    } else {
        m_deleted.insert(object);
        m_deletedOwners.push_back(owner);
    }
    // An insertion and a deletion in one batch cancel out. Only an object that was there when the
    // batch began enters the deletions that an undo brings back.
    if (object->m_pendingInsert) {
        // Its entry in the pending insertions is dropped when they are processed.
        object->m_pendingInsert = false;
        m_pending->discarded.push_back(owner);
    } else {
        m_pending->deleted.push_back(owner);
    }
    schedulePendingChanges();
    // Comes last, when the tables and the change sets already show the object as gone.
    object->notifyDeletionObservers();
}

void ManagedObjectContext::unregister(ManagedObject *object)
{
    // The hook runs while the object is still registered.
    object->willTurnIntoFault();
    m_objectsByEntity[object->m_entity].remove(object);
    // The caller holds the object still.
    object->m_registration.reset();
}

// The undo of a deletion.
void ManagedObjectContext::reinsert(const std::shared_ptr<ManagedObject> &object)
{
    // Only objects known to the store were put into m_deleted. The others return to m_inserted
    // through registerObject(), as their flag is still set.
    if (!object->m_insertedSinceSave)
        m_deleted.remove(object.get());
    registerObject(object);
    // Recorded as an insertion, so that the opposite step takes the object out again.
    object->m_pendingInsert = true;
    m_pending->inserted.push_back(object);
    schedulePendingChanges();
    // It comes back without what was derived from it.
    if (ownsDerivedObjects(*object->m_entity))
        remakeDerivedObjectsOf(object.get());
    // The deletion observers are told of the return as well, so the notice alone does not say
    // whether the object went or came back.
    object->notifyDeletionObservers();
}

bool ManagedObjectContext::ownsDerivedObjects(const EntityDescription &entity)
{
    const auto &relationships = entity.relationships();
    return std::any_of(relationships.begin(), relationships.end(), isDerivedMembership);
}

bool ManagedObjectContext::isDerivedMembership(const RelationshipDescription *relationship)
{
    return relationship->toMany && relationship->deleteRule == DeleteRule::Cascade
        && relationship->destination->isDerived();
}

// Walks a copy of the members, because deleteObject() cuts their links and so changes the
// relationship.
void ManagedObjectContext::deleteDerivedMembers(const ManagedObject &object)
{
    for (const RelationshipDescription *relationship : object.m_entity->relationships())
        if (isDerivedMembership(relationship))
            for (ManagedObject *member : object.members(relationship).toList())
                deleteObject(member);
}

void ManagedObjectContext::releaseAtEndOfTurn(std::shared_ptr<ManagedObject> object)
{
    // Only the first object of a turn books the clean-up; later ones join the list it will clear.
    if (m_released.empty())
        EventLoopTurn::atEnd(EventLoopTurn::ReleaseDiscardedObjects, [this] { m_released.clear(); }, this);
    m_released.push_back(std::move(object));
}

void ManagedObjectContext::remakeDerivedObjectsOf(ManagedObject *owner)
{
    // An owner already queued is not queued twice, however many changes ask for it, and an object
    // of another context, or of none, is ignored.
    if (owner->m_context != this || m_remakeQueued.contains(owner))
        return;
    m_remakeQueued.insert(owner);
    m_remakes.push_back(shared(owner));
    schedulePendingChanges();
}

void ManagedObjectContext::remakeQueuedDerivedObjects()
{
    // What the remaking asks for in turn waits for the next processing.
    const std::vector<std::shared_ptr<ManagedObject>> owners = std::exchange(m_remakes, {});
    // Cleared before the loop, so that an owner asking again during the remaking is queued anew
    // instead of being taken for a duplicate.
    m_remakeQueued.clear();
    // An owner deleted since it was queued is still alive through the list, but has no
    // registration and is passed over.
    for (const auto &owner : owners)
        if (owner->m_registration)
            owner->remakeDerivedObjects();
}

// Change tracking ------------------------------------------------------------

// The old values of `object` in this batch; null when its changes are not tracked.
std::vector<PropertySnapshot> *ManagedObjectContext::pendingSnapshot(ManagedObject *object)
{
    if (!object->changesAreTracked())
        return nullptr;
    // Marks the object as differing from the saved store, whether or not an undo manager is set. A
    // newly inserted object is already counted in m_inserted and is not listed twice.
    if (!object->m_insertedSinceSave && !object->m_updatedSinceSave) {
        object->m_updatedSinceSave = true;
        m_updated.insert(object);
    }
    auto found = m_pending->changedIndex.constFind(object);
    if (found == m_pending->changedIndex.cend()) {
        found = m_pending->changedIndex.insert(object, m_pending->changed.size());
        m_pending->changed.push_back({shared(object), {}});
        schedulePendingChanges();
    }
    // Use the pointer at once: it may dangle as soon as another object's first change makes the
    // vector grow.
    return &m_pending->changed[found.value()].properties;
}

// Must be called before the new value is stored, as it reads the current one. Only the first call
// in a batch counts: a title going from A to B to C in one turn leaves A in the snapshot, and undo
// goes straight back to it.
void ManagedObjectContext::noteChange(ManagedObject *object, const AttributeDescription *attribute)
{
    std::vector<PropertySnapshot> *properties = pendingSnapshot(object);
    if (!properties
        || std::any_of(properties->begin(), properties->end(), [&](const PropertySnapshot &p) { return p.attribute == attribute; }))
        return;
    PropertySnapshot snapshot;
    snapshot.attribute = attribute;
    QVariant workedOut;
    snapshot.value = object->storedValue(attribute, workedOut);
    properties->push_back(std::move(snapshot));
}

void ManagedObjectContext::noteChange(ManagedObject *object, const RelationshipDescription *relationship)
{
    // A link to a derived object is made again with the object.
    if (relationship->destination->isDerived())
        return;
    std::vector<PropertySnapshot> *properties = pendingSnapshot(object);
    if (!properties
        || std::any_of(properties->begin(), properties->end(), [&](const PropertySnapshot &p) { return p.relationship == relationship; }))
        return;
    PropertySnapshot snapshot;
    snapshot.relationship = relationship;
    // Reads the to-one slot, so this overload must run before the new target is assigned. The
    // owning pointer keeps the old target available even if it is deleted later.
    snapshot.toOne = shared(object->m_toOne[size_t(relationship->slot)]);
    properties->push_back(std::move(snapshot));
}

// Unlike the other two overloads, this one records each call and not just the first, since the
// earlier members can only be worked out by taking back the whole series of steps.
void ManagedObjectContext::noteChange(ManagedObject *object, const RelationshipDescription *relationship,
                                      ManagedObject *member, KeyChangeKind kind)
{
    if (member->m_entity->isDerived())
        return;
    std::vector<PropertySnapshot> *properties = pendingSnapshot(object);
    if (!properties)
        return;
    auto found = std::find_if(properties->begin(), properties->end(),
                              [&](const PropertySnapshot &p) { return p.relationship == relationship; });
    if (found == properties->end()) {
        properties->emplace_back().relationship = relationship;
        found = properties->end() - 1;
    }
    found->toMany.push_back({shared(member), kind});
}

// The flag limits this to one booked callback at a time, however many changes are made.
void ManagedObjectContext::schedulePendingChanges()
{
    if (m_processScheduled)
        return;
    m_processScheduled = true;
    EventLoopTurn::atEnd(EventLoopTurn::ProcessPendingChanges, [this] { processPendingChanges(); }, this);
}

void ManagedObjectContext::processPendingChanges()
{
    // Cleared before the work starts, so that a change made during the remaking can book another
    // run.
    m_processScheduled = false;
    // A call from within the remaking returns here; the outer run has not yet taken the batch and
    // picks up those changes itself.
    if (m_processing)
        return;
    const QScopedValueRollback processing(m_processing, true);
    // What the remaking changes besides the derived objects belongs to the batch.
    remakeQueuedDerivedObjects();
    // Shared ownership, because the undo action below keeps the batch after this function has
    // returned.
    std::shared_ptr<ChangeBatch> batch(m_pending.release());
    m_pending = std::make_unique<ChangeBatch>();
    // Removes objects deleted again before processing. After inserting A and B and deleting A,
    // inserted holds both, and only B is left here.
    std::erase_if(batch->inserted, [](const std::shared_ptr<ManagedObject> &object) { return !object->m_registration; });
    for (const auto &object : batch->inserted)
        object->m_pendingInsert = false;
    // The undo action may keep the batch for long. The discarded objects and the index served only
    // while changes were being collected, so they are not kept with it.
    batch->discarded.clear();
    batch->changedIndex.clear();
    // An empty batch is dropped, so a turn that changed nothing undoable adds no undo step.
    if (!batch->isEmpty() && m_undoManager)
        m_undoManager->registerUndo(this, [this, batch] { revert(*batch); });
}

// Puts the graph back as it was before `batch`; the changes this makes are a
// batch of their own, handed to the undo manager as the opposite step.
void ManagedObjectContext::revert(const ChangeBatch &batch)
{
    // Closes the batch in progress first, so that earlier changes do not get mixed into the
    // opposite step. The order after that matters: deleted objects return before the relationships
    // that name them are restored, and inserted ones leave last, because forget() does not cut
    // their links.
    processPendingChanges();
    for (const auto &object : batch.deleted)
        reinsert(object);
    for (auto change = batch.changed.rbegin(); change != batch.changed.rend(); ++change) {
        ManagedObject *object = change->object.get();
        // An object inserted and deleted within the batch has snapshots but is not in the graph,
        // so there is nothing to restore on it.
        if (!object->m_registration)
            continue;
        for (const PropertySnapshot &snapshot : change->properties) {
            if (snapshot.attribute) {
                object->assignAttribute(snapshot.attribute, snapshot.value, true);
            } else if (!snapshot.relationship->toMany) {
                // If the old target can no longer be related to, the relationship keeps what it
                // has now.
                if (object->canRelateTo(snapshot.toOne.get(), snapshot.relationship))
                    object->assignToOne(snapshot.relationship, snapshot.toOne.get(), true);
            } else {
                // Latest first; what came and went again comes and goes back.
                for (auto step = snapshot.toMany.rbegin(); step != snapshot.toMany.rend(); ++step) {
                    ManagedObject *member = step->member.get();
                    // Each step is answered by its opposite. If a relationship held a and c, then
                    // gained b and lost a, the steps are b in, a out; going backwards inserts a,
                    // then erases b, which gives a and c again.
                    if (step->kind == KeyChangeKind::Insertion)
                        object->eraseFromToMany(snapshot.relationship, member, true);
                    else if (object->canRelateTo(member, snapshot.relationship))
                        object->insertIntoToMany(snapshot.relationship, member, true);
                }
            }
        }
    }
    for (auto object = batch.inserted.rbegin(); object != batch.inserted.rend(); ++object) {
        if ((*object)->m_registration)
            forget(object->get());
    }
    // Hands over the opposite step at once, so that edits made later in the same turn do not join
    // it. It also remakes the derived objects queued by reinsert().
    processPendingChanges();
}

// Fetching and identifiers ---------------------------------------------------

namespace {

// Negative, zero or positive, as for a string comparison. A missing value sorts before a present
// one: 0 - 1 gives -1, and two missing values give 0.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    // Case is ignored only when both values are strings; other types fall through to the general
    // comparison.
    if (caseInsensitive && a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    // Reached for equal values and for those QVariant cannot order, so in both cases the next sort
    // key decides.
    return 0;
}

// Objects are filed under their own entity only, so a fetch that includes subentities has to look
// into the table of each entity below. An entity is listed before its subentities.
void collectEntities(const EntityDescription *entity, bool withSubentities, QList<const EntityDescription *> *into)
{
    into->append(entity);
    if (!withSubentities)
        return;
    for (const EntityDescription *sub : entity->subentities())
        collectEntities(sub, true, into);
}

} // namespace

QList<ManagedObject *> ManagedObjectContext::executeFetchRequest(const FetchRequest &request) const
{
    QList<ManagedObject *> result;
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (!entity) {
        qCWarning(platformLog, "ManagedObjectContext::executeFetchRequest: the model has no entity \"%s\"",
                  qPrintable(request.entityName));
        return result;
    }
    QList<const EntityDescription *> entities;
    collectEntities(entity, request.includesSubentities, &entities);
    // The walk may stop early only when no order is asked for. With values 5, 3, 1 sorted
    // ascending and a limit of 2, stopping early would give 3, 5 instead of 1, 3. A limit of zero
    // or less means no limit.
    const bool stopAtLimit = request.fetchLimit > 0 && request.sortKeys.isEmpty();
    for (const EntityDescription *candidate : std::as_const(entities)) {
        const auto found = m_objectsByEntity.constFind(candidate);
        if (found == m_objectsByEntity.cend())
            continue;
        for (ManagedObject *object : found.value()) {
            // The predicate runs while the table is being walked, so it must not insert or delete
            // objects. Without a predicate each object matches.
            if (request.predicate && !request.predicate(*object))
                continue;
            result.append(object);
            if (stopAtLimit && result.size() == request.fetchLimit)
                return result;
        }
    }
    if (!request.sortKeys.isEmpty()) {
        // Sort keys are tried in turn until one differs. Objects equal in all of them keep the
        // order in which they were collected, as the sort is stable.
        std::stable_sort(result.begin(), result.end(), [&](const ManagedObject *a, const ManagedObject *b) {
            for (const SortKey &sortKey : request.sortKeys) {
                const int order = compareValues(a->valueForKey(sortKey.key), b->valueForKey(sortKey.key),
                                                sortKey.caseInsensitive);
                if (order != 0)
                    return sortKey.ascending ? order < 0 : order > 0;
            }
            return false;
        });
        if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
            result.resize(request.fetchLimit);
    }
    return result;
}

// Splits a URI at the first and the last slash after the scheme. With store identifier S, the rest
// S/Event/p12 has its slashes at 1 and 7, which gives entity Event and number 12. The entity is a
// view into the given text, so the result must not outlive it.
std::optional<ManagedObjectContext::ObjectName> ManagedObjectContext::nameInURI(QStringView uri) const
{
    static const QLatin1StringView scheme("x-orvane://");
    if (!uri.startsWith(scheme))
        return std::nullopt;
    const QStringView rest = uri.mid(scheme.size());
    const qsizetype storeEnd = rest.indexOf(u'/');
    const qsizetype entityEnd = rest.lastIndexOf(u'/');
    // A single slash makes both positions equal, which means the entity is missing, so S/p12 is
    // refused.
    if (storeEnd < 0 || entityEnd <= storeEnd || rest.left(storeEnd) != m_storeIdentifier)
        return std::nullopt;
    const QStringView number = rest.mid(entityEnd + 1);
    if (!number.startsWith(u'p'))
        return std::nullopt;
    bool ok = false;
    const quint64 value = number.mid(1).toULongLong(&ok);
    // Also refuses a lone p, as an empty text is not a number.
    if (!ok)
        return std::nullopt;
    return ObjectName{rest.mid(storeEnd + 1, entityEnd - storeEnd - 1), value};
}

ManagedObject *ManagedObjectContext::objectWithURI(QStringView uri) const
{
    const std::optional<ObjectName> name = nameInURI(uri);
    const EntityDescription *entity = name ? m_model->entity(name->entity.toString()) : nullptr;
    const auto objects = m_objectsByEntity.constFind(entity);
    if (!entity || objects == m_objectsByEntity.cend())
        return nullptr;
    for (ManagedObject *object : objects.value())
        if (object->m_number == name->number)
            return object;
    return nullptr;
}

ObjectURIIndex ManagedObjectContext::uriIndex() const
{
    ObjectURIIndex index(*this);
    index.m_byNumber.reserve(registeredCount());
    // The number alone can serve as the key because one counter numbers the objects of all
    // entities.
    forEachRegistered([&index](ManagedObject &object) { index.m_byNumber.insert(object.m_number, &object); });
    return index;
}

ManagedObject *ObjectURIIndex::objectWithURI(QStringView uri) const
{
    const std::optional<ManagedObjectContext::ObjectName> name = m_context.nameInURI(uri);
    ManagedObject *object = name ? m_byNumber.value(name->number) : nullptr;
    // The number finds the object, and the name check then refuses a URI that pairs it with
    // another entity. This follows the stored pointer, so an index must not be used after an
    // object in it has gone.
    return object && object->entity()->name() == name->entity ? object : nullptr;
}

QList<ManagedObject *> ManagedObjectContext::registeredObjects() const
{
    QList<ManagedObject *> objects;
    objects.reserve(registeredCount());
    // Follows the model's list of entities and not the hash, whose order is unspecified.
    for (const EntityDescription *entity : m_model->entities()) {
        const auto found = m_objectsByEntity.constFind(entity);
        if (found != m_objectsByEntity.cend())
            objects.append(found.value().toList());
    }
    return objects;
}

KeyObservation ManagedObjectContext::observeKeyOfEveryObject(const QString &key, KeyObserverList::SharedCallback callback)
{
    // discardContent() leaves this list alone, so such observations carry on over a load.
    if (!m_everyObjectObservers)
        m_everyObjectObservers = std::make_shared<KeyObserverList>();
    const int id = m_everyObjectObservers->add(key, std::move(callback));
    return KeyObservation(m_everyObjectObservers, id);
}

ManagedObject *ManagedObjectContext::registeredObject(const void *address) const
{
    const auto *candidate = static_cast<const ManagedObject *>(address);
    // The address does not tell the entity, so each table is asked in turn.
    for (const ObjectSet &objects : m_objectsByEntity)
        if (objects.contains(candidate))
            return const_cast<ManagedObject *>(candidate);
    return nullptr;
}

// The document store ---------------------------------------------------------

bool ManagedObjectContext::save(const QString &path, QString *error)
{
    // The folder is the caller's, as named (a link to it included).
    const QFileInfo file(path);
    FolderHandle::Opened folder = FolderHandle::open(file.path(), BoundedFile::Links::Followed);
    // The message is written without a null test here, so callers must pass a valid error pointer.
    if (const QString *refusal = std::get_if<QString>(&folder)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, *refusal);
        return false;
    }
    return save(*std::get<std::shared_ptr<const FolderHandle>>(folder), file.fileName(), error);
}

bool ManagedObjectContext::save(const FolderHandle &folder, const QString &name, QString *error)
{
    // Brings derived objects up to date before writing, and closes the current undo batch at the
    // save.
    processPendingChanges();
    // A failed write leaves the change sets as they are, so hasChanges() still reports the unsaved
    // edits.
    if (!XmlStoreWriter::write(*this, folder, name, error))
        return false;
    markSaved();
    return true;
}

void ManagedObjectContext::markSaved()
{
    // The store no longer holds these objects, so if an undo brings one back it must count as
    // newly inserted. This has to come before the loop below: an object deleted and already
    // brought back is still in m_deletedOwners, and the loop clears its flag again because it is
    // registered.
    for (const auto &object : m_deletedOwners)
        object->m_insertedSinceSave = true;
    forEachRegistered([](ManagedObject &object) {
        object.m_insertedSinceSave = false;
        object.m_updatedSinceSave = false;
    });
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_deletedOwners.clear();
}

bool ManagedObjectContext::load(const QString &path, QString *error)
{
    // The reader builds its own objects first; a failed read returns before the present graph, its
    // undo actions or its identifier are touched.
    XmlStoreReader reader(m_model);
    if (!reader.read(path, error))
        return false;
    takeObjectsOf(reader);
    return true;
}

bool ManagedObjectContext::load(const FolderHandle &folder, const QString &name, QString *error)
{
    XmlStoreReader reader(m_model);
    if (!reader.read(folder, name, error))
        return false;
    takeObjectsOf(reader);
    return true;
}

void ManagedObjectContext::takeObjectsOf(XmlStoreReader &reader)
{
    // These actions hold changes to the graph about to be discarded and make no sense for the new
    // one.
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
    discardContent();
    m_storeIdentifier = reader.storeIdentifier();
    // Numbering goes on from the value read, as URIs and the index rely on numbers not being used
    // twice.
    m_nextNumber = reader.nextNumber();
    const std::vector<std::shared_ptr<ManagedObject>> objects = reader.takeObjects();
    reserveRegistrations(reader.objectCounts());
    for (const auto &object : objects) {
        object->m_context = this;
        registerObject(object);
    }
    // Whatever the wake-up hooks change (an old document brought up to date)
    // is folded in like any change, so it is saved and later edits of it are
    // undoable, but it belongs to no undo step: opening is not an edit.
    const UndoRegistrationPause pause(this);
    // A second loop, so that the objects read are all registered before the first hook runs and
    // may look at others.
    for (const auto &object : objects)
        object->awakeFromFetch();
}

// Development aids -----------------------------------------------------------

namespace {

QString describe(const QList<ManagedObject *> &objects)
{
    QStringList lines;
    for (const ManagedObject *object : objects)
        lines << object->description();
    return lines.join(u'\n');
}

} // namespace

void ManagedObjectContext::debug_DumpRegisteredObjectsGraph() const
{
    // Without noquote() the stream would put the text in quotes and escape its line breaks.
    qCInfo(platformLog).noquote() << QStringLiteral("Registered Objects:\n\n%1").arg(describe(registeredObjects()));
}

void ManagedObjectContext::debug_DumpInsertedObjectsGraph() const
{
    qCInfo(platformLog).noquote() << QStringLiteral("Inserted Objects:\n\n%1").arg(describe(insertedObjects()));
}

void ManagedObjectContext::debug_DumpDeletedObjectsGraph() const
{
    qCInfo(platformLog).noquote() << QStringLiteral("Deleted Objects:\n\n%1").arg(describe(deletedObjects()));
}

void ManagedObjectContext::debug_DumpUpdatedObjectsGraph() const
{
    qCInfo(platformLog).noquote() << QStringLiteral("Updated Objects:\n\n%1").arg(describe(updatedObjects()));
}

void ManagedObjectContext::debug_DumpObjectStats() const
{
    // The sizes are cast because the format expects an int, while qsizetype is wider on 64-bit
    // platforms.
    qCInfo(platformLog, "registeredObjects count: %i", int(registeredCount()));
    qCInfo(platformLog, "updatedObjects count: %i", int(m_updated.size()));
    qCInfo(platformLog, "insertedObjects count: %i", int(m_inserted.size()));
    qCInfo(platformLog, "deletedObjects count: %i", int(m_deleted.size()));
}
