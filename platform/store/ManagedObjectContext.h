#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/KeyChange.h"
#include "platform/store/KeyObservation.h"
#include "platform/store/ManagedObjectModel.h"
#include "platform/store/ObjectSet.h"
#include "platform/store/ObjectArena.h"
#include "platform/undo/UndoManager.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class FolderHandle;
class ManagedObject;
class ObjectURIIndex;
class XmlStoreReader;
struct PropertySnapshot;
struct AttributeDescription;
struct RelationshipDescription;

// The objects of one graph: insertion by entity name, deletion with the
// model's delete rules, fetches, object identifiers, change sets since the
// last save, and the undo of every change made to the graph.
//
// Change tracking: the first change of a property in a turn keeps the old
// value (of a to-many relationship, the members that come and go); processPendingChanges() (run at the end of the event-loop turn, at a
// checkpoint of the undo manager, or by hand) hands the inverse of everything
// since the last call to the undo manager as one action, unless registration
// is off. Undoing re-applies the old values through the ordinary setters, so
// observers see the same notices as for the original change, and its own
// changes become the redo the same way.
class ManagedObjectContext : public QObject
{
    Q_OBJECT
public:
    explicit ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model = ManagedObjectModel::shared(),
                                  QObject *parent = nullptr);
    ~ManagedObjectContext() override;

    const ManagedObjectModel &model() const { return *m_model; }
    const std::shared_ptr<const ManagedObjectModel> &sharedModel() const { return m_model; }

    UndoManager *undoManager() const { return m_undoManager; }
    void setUndoManager(UndoManager *undoManager);

    // Null (and a log line) when the model has no such entity.
    ManagedObject *insertNewObject(const QString &entityName);
    template <class T>
    T *insertNewObject(const QString &entityName) { return dynamic_cast<T *>(insertNewObject(entityName)); }
    // `count` new objects of `entityName`, each as insertNewObject() makes
    // it: a series' occurrences, made by the thousand, with the entity
    // looked up and the tables grown once for all.
    QList<ManagedObject *> insertNewObjects(const QString &entityName, qsizetype count);
    // Deletes the object and, by the cascade rule, what it owns; refused (false)
    // when a deny rule holds anything outside what is deleted.
    bool deleteObject(ManagedObject *object);

    QList<ManagedObject *> executeFetchRequest(const FetchRequest &request) const;

    QString storeIdentifier() const { return m_storeIdentifier; }
    // Null for a malformed identifier, another store's, or a deleted object.
    // It looks through the entity's objects: many lookups at once (a saved
    // list of thousands of objects) go through an ObjectURIIndex, which
    // objects made by the thousand need not enter as they come.
    ManagedObject *objectWithURI(QStringView uri) const;
    // The registered objects by URI, as they are now: for a batch of
    // lookups while the graph does not change.
    ObjectURIIndex uriIndex() const;

    QList<ManagedObject *> registeredObjects() const;
    // Observes `key` of every object of the context, those to come as well,
    // told after each change (not before it) and after the object's own
    // observers: one observation where one of each of thousands of objects
    // would give each a list of observers.
    KeyObservation observeKeyOfEveryObject(const QString &key, KeyObserverList::SharedCallback callback);
    // The registered object at `address` (a notification's sender), or null
    // when none of this context's objects lives there. The address is only
    // compared, never followed.
    ManagedObject *registeredObject(const void *address) const;
    QList<ManagedObject *> insertedObjects() const { return m_inserted.toList(); }
    QList<ManagedObject *> updatedObjects() const { return m_updated.toList(); }
    QList<ManagedObject *> deletedObjects() const { return m_deleted.toList(); }
    bool hasChanges() const { return !m_inserted.isEmpty() || !m_updated.isEmpty() || !m_deleted.isEmpty(); }

    void processPendingChanges();
    // Undo and redo keep no derived objects (EntityDescription::isDerived):
    // `owner`'s are made again by remakeDerivedObjects() when the pending
    // changes are next processed, which an undo or redo does before it ends.
    void remakeDerivedObjectsOf(ManagedObject *owner);

    // The document store, at a path or as an entry of a folder held open.
    // Saving writes every registered object atomically; loading replaces the
    // whole content only when the file read completely.
    bool save(const QString &path, QString *error);
    bool save(const FolderHandle &folder, const QString &name, QString *error);
    bool load(const QString &path, QString *error);
    bool load(const FolderHandle &folder, const QString &name, QString *error);

    void debug_DumpRegisteredObjectsGraph() const;
    void debug_DumpInsertedObjectsGraph() const;
    void debug_DumpDeletedObjectsGraph() const;
    void debug_DumpUpdatedObjectsGraph() const;
    void debug_DumpObjectStats() const;

private:
    friend class ManagedObject;
    friend class ObjectURIIndex;
    friend class XmlStoreWriter;
    struct ChangeBatch;

    void markSaved();
    void takeObjectsOf(XmlStoreReader &reader);
    void noteChange(ManagedObject *object, const AttributeDescription *attribute);
    void noteChange(ManagedObject *object, const RelationshipDescription *relationship);
    // `member` is about to come into or go out of a to-many relationship.
    void noteChange(ManagedObject *object, const RelationshipDescription *relationship, ManagedObject *member,
                    KeyChangeKind kind);
    std::vector<PropertySnapshot> *pendingSnapshot(ManagedObject *object);
    void schedulePendingChanges();
    ManagedObject *insertMadeObject(std::shared_ptr<ManagedObject> object, const EntityDescription *entity);
    void registerObject(const std::shared_ptr<ManagedObject> &object);
    qsizetype registeredCount() const;
    template<class Visit>
    void forEachRegistered(Visit visit) const;
    // The entity name and number a URI of this store gives.
    struct ObjectName
    {
        QStringView entity;
        quint64 number = 0;
    };
    std::optional<ObjectName> nameInURI(QStringView uri) const;
    // Sizes the registration tables once for a whole document read, given
    // how many objects of each entity it holds.
    void reserveRegistrations(const std::vector<std::pair<const EntityDescription *, qsizetype>> &counts);
    void reinsert(const std::shared_ptr<ManagedObject> &object);
    void forget(ManagedObject *object);
    // Out of the registered objects, nothing recorded.
    void unregister(ManagedObject *object);
    static bool ownsDerivedObjects(const EntityDescription &entity);
    // A cascading to-many relationship to a derived entity.
    static bool isDerivedMembership(const RelationshipDescription *relationship);
    void deleteDerivedMembers(const ManagedObject &object);
    // A derived object out of the graph, kept until the end of the turn, as
    // callers and views may still hold it meanwhile.
    void releaseAtEndOfTurn(std::shared_ptr<ManagedObject> object);
    void remakeQueuedDerivedObjects();
    void revert(const ChangeBatch &batch);
    void discardContent();

    std::shared_ptr<const ManagedObjectModel> m_model;
    QPointer<UndoManager> m_undoManager;
    QString m_storeIdentifier;
    quint64 m_nextNumber = 1;
    ObjectArena m_pieces;
    QHash<const EntityDescription *, ObjectSet> m_objectsByEntity;
    ObjectSet m_inserted;
    ObjectSet m_updated;
    ObjectSet m_deleted;
    std::vector<std::shared_ptr<ManagedObject>> m_deletedOwners;
    std::unique_ptr<ChangeBatch> m_pending;
    std::vector<std::shared_ptr<ManagedObject>> m_remakes;
    QSet<const ManagedObject *> m_remakeQueued;
    std::vector<std::shared_ptr<ManagedObject>> m_released;
    bool m_processScheduled = false;
    bool m_processing = false;
    // Made on the first such observation.
    std::shared_ptr<KeyObserverList> m_everyObjectObservers;
};

// Objects by URI, many at a time: made by ManagedObjectContext::uriIndex().
class ObjectURIIndex
{
public:
    // As ManagedObjectContext::objectWithURI(), for the objects registered
    // when the index was made.
    ManagedObject *objectWithURI(QStringView uri) const;

private:
    friend class ManagedObjectContext;
    explicit ObjectURIIndex(const ManagedObjectContext &context) : m_context(context) {}

    const ManagedObjectContext &m_context;
    QHash<quint64, ManagedObject *> m_byNumber;
};
