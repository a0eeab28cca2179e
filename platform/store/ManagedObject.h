#pragma once

#include "platform/store/AttributeValues.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/KeyObservation.h"
#include "platform/store/ObjectSet.h"
#include "platform/store/RelationshipKey.h"
#include "platform/store/ObjectArena.h"
#include "platform/store/TypedAttributeKey.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ManagedObjectContext;

// A persistent object of the graph. Deliberately not a QObject: a document
// holds tens of thousands of them. It holds only the values that differ from
// the model's defaults, which the entity answers for the rest; subclasses add
// typed accessors on top of the key-based ones.
//
// Changes made through the setters send will/did change notices (overridable
// hooks, then the key's observers), keep the inverse side of relationships in
// step and are tracked by the context for saving and undo. Primitive setters
// skip the notices but are still tracked.
class ManagedObject : public std::enable_shared_from_this<ManagedObject>
{
public:
    ManagedObject();
    virtual ~ManagedObject();
    ManagedObject(const ManagedObject &) = delete;
    ManagedObject &operator=(const ManagedObject &) = delete;

    const EntityDescription *entity() const { return m_entity; }
    // The context the object was made in; kept after deletion so undo can
    // bring the object back.
    ManagedObjectContext *managedObjectContext() const { return m_context; }
    // "x-orvane://<store>/<Entity>/p<number>"; stable across save and reopen.
    QString objectURI() const;
    bool isInserted() const { return m_insertedSinceSave; }
    bool isUpdated() const { return m_updatedSinceSave; }
    bool isDeleted() const { return !m_registration && m_context; }

    // Attributes. Subclasses may answer computed keys from valueForKey().
    virtual QVariant valueForKey(const QString &key) const;
    // Whether a view may bind `key`: an attribute or relationship of the
    // entity; subclasses add the keys they work out.
    virtual bool hasKey(const QString &key) const;
    // Writes `key` the way a view bound to it does: subclasses go through the
    // entity's own setter (its undo step and name, its side effects). The base
    // sets an attribute with notices once validation accepts the value.
    // Answers whether the value was taken.
    virtual bool setBoundValue(const QVariant &value, const QString &key);
    // Setters take the value by value: a value made for them is moved into
    // the object, not copied.
    void setValueForKey(QVariant value, const QString &key);
    QVariant primitiveValueForKey(const QString &key) const;
    void setPrimitiveValueForKey(QVariant value, const QString &key);
    // The same through a resolved key, the way the program's own code reads
    // and writes; names are for dictionaries from outside.
    QVariant primitiveValueForKey(const AttributeKey &key) const;
    void setPrimitiveValueForKey(QVariant value, const AttributeKey &key);
    void setValueForKey(QVariant value, const AttributeKey &key);
    // Whether a store file keeps values of the object, the very ones it
    // keeps of `other` (of the same entity, which neither borrows nor works
    // out values): the file gives it as holding those of the other.
    bool savesTheValuesOf(const ManagedObject &other) const;
    // The object this one reads `key` from: set while the attribute is
    // borrowed (EntityDescription::Borrowing) and this object holds no value
    // of its own.
    const ManagedObject *lenderOf(const AttributeKey &key) const;
    // What the object reads an attribute its entity works out as while it
    // holds no value of its own (EntityDescription::worksOut()). The base
    // answers the model's default.
    virtual QVariant workedOutValue(const AttributeDescription &attribute) const;
    // Typed: a missing value reads as the model's default (as nothing for a
    // std::optional); an attribute the entity lacks reads as T().
    template<class T>
    T value(const TypedAttributeKey<T> &key) const;
    template<class T>
    void setValue(const TypedAttributeKey<T> &key, const T &value)
    {
        setValueForKey(AttributeValue<T>::stored(value), key);
    }
    template<class T>
    void setPrimitiveValue(const TypedAttributeKey<T> &key, const T &value)
    {
        setPrimitiveValueForKey(AttributeValue<T>::stored(value), key);
    }
    // Room for `count` attribute values, for a new object about to be given
    // a known few.
    void reserveAttributeValues(int count) { m_values.reserve(count); }
    // What an object holds, kept for new objects of its entity to start
    // with: they share one block of values until one is given a value of
    // its own (as objects a file reads with the same values do).
    class StartingValues
    {
    public:
        StartingValues() = default;
        StartingValues(const StartingValues &) = delete;
        StartingValues &operator=(const StartingValues &) = delete;

    private:
        friend class ManagedObject;
        const EntityDescription *m_entity = nullptr;
        AttributeValues m_values;
    };
    // Keeps what this object holds now in `kept`.
    void keepStartingValues(StartingValues &kept) const;
    // A new object that holds nothing yet takes `values` when they are of its
    // entity; answers whether it did.
    bool startWithValues(const StartingValues &values);
    // The model's default of the attribute; invalid when there is no such attribute.
    QVariant defaultAttributeValueForKey(const QString &key) const;
    QVariant defaultAttributeValueForKey(const AttributeKey &key) const;
    // Keeps the decoded form of a stored attribute in the transient attribute
    // the model declares its cache; nothing when the entity has none. Filling
    // a cache is no change anyone sees, so it needs no notice and is allowed
    // on a const object.
    void setDecodedCache(const QVariant &value, const AttributeKey &cacheKey) const;

    // To-one relationships, by name or by resolved key (as for attributes).
    ManagedObject *objectForKey(const QString &key) const;
    ManagedObject *objectForKey(const RelationshipKey &key) const;
    void setObjectForKey(ManagedObject *object, const QString &key);
    void setObjectForKey(ManagedObject *object, const RelationshipKey &key);
    // To-many relationships.
    const ObjectSet &objectsForKey(const QString &key) const;
    const ObjectSet &objectsForKey(const RelationshipKey &key) const;
    void addObjectForKey(ManagedObject *object, const QString &key);
    void addObjectForKey(ManagedObject *object, const RelationshipKey &key);
    void removeObjectForKey(ManagedObject *object, const QString &key);
    void removeObjectForKey(ManagedObject *object, const RelationshipKey &key);
    void setObjectsForKey(const QList<ManagedObject *> &objects, const QString &key);
    // Adds `objects`, each made in this turn and with nothing on its side of
    // the relationship yet (a series' new occurrences), as one change: one
    // notice of `key` naming them all. Their side, a to-one, is set without
    // notices of its own, which nothing can be waiting for on objects this
    // new. An object that is related already is added the ordinary way.
    void addNewObjectsForKey(const QList<ManagedObject *> &objects, const RelationshipKey &key);
    // Room for `count` more members of `key`, about to come one by one.
    void reserveMembers(const RelationshipKey &key, qsizetype count);

    // Change notices. Overrides must call the base, which tells the observers.
    virtual void willChangeValueForKey(const QString &key);
    virtual void didChangeValueForKey(const QString &key);
    virtual void willChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects);
    virtual void didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects);
    [[nodiscard]] KeyObservation observeKey(const QString &key, KeyObserverList::Callback callback);
    [[nodiscard]] KeyObservation observeKey(const QString &key, KeyObserverList::SharedCallback callback);
    [[nodiscard]] KeyObservation observeKeys(const QStringList &keys, const KeyObserverList::SharedCallback &callback);
    // Every change of a key and the deletion (under the empty key).
    [[nodiscard]] KeyObservation observeEveryKey(KeyObserverList::SharedCallback callback);
    // Told after the object leaves the graph (deleted, its insertion undone)
    // and after it comes back (its deletion undone).
    [[nodiscard]] KeyObservation observeDeletion(std::function<void()> changed);
    [[nodiscard]] KeyObservation observeDeletion(KeyObserverList::SharedCallback changed);

    // Lifecycle hooks: after insertion into a context, after loading from a store.
    virtual void awakeFromInsert() {}
    virtual void awakeFromFetch() {}
    // The object is leaving the graph (deleted, or its insertion undone); its
    // values stay, for undo to bring it back.
    virtual void willTurnIntoFault() {}
    // Makes again the objects derived from this one, which no undo step
    // keeps (EntityDescription::isDerived): asked through the context's
    // remakeDerivedObjectsOf(), and after undo or redo brought it back.
    virtual void remakeDerivedObjects() {}

    // Validation hook: may replace the value; answers whether it is acceptable.
    // The base accepts everything.
    virtual bool validateValueForKey(QVariant &value, const QString &key);
    // Switch the context's undo registration off and on around bookkeeping
    // that spans two calls (see UndoRegistrationPause, the scoped form):
    // disableUndo() folds the changes made before in with their undo entries,
    // enableUndo() the changes made meanwhile without.
    void disableUndo();
    void enableUndo();

    // "<Entity uri> { key = value; ... }" for the debug dumps.
    virtual QString description() const;

protected:
    // The object's own value of `key`; null while it holds none.
    const QVariant *heldValue(const AttributeKey &key) const;
    // Keeps what it works out now as values of its own: for an object about
    // to lose what it works them out from (an occurrence leaving its series,
    // which callers may still read until the end of the turn).
    void holdWorkedOutValues();

private:
    friend class ManagedObjectContext;
    friend class XmlStoreReader;
    friend class XmlStoreWriter;

    // The entity's to-one slots come from `pieces`.
    void setUp(const EntityDescription *entity, ManagedObjectContext *context, quint64 number, ObjectArena &pieces);
    // Whether the context records this object's changes for undo and as
    // unsaved: not while its insertion is pending, which records it whole,
    // nor ever for a derived object.
    bool changesAreTracked() const { return m_registration && !m_pendingInsert && !m_entity->isDerived(); }
    // What `attribute` holds: its own value, else what it reads as without
    // one; a worked-out value is made into `workedOut`, which must outlive
    // the reference.
    const QVariant &storedValue(const AttributeDescription *attribute, QVariant &workedOut) const
    {
        const QVariant *held = m_values.find(attribute->slot);
        return held ? *held : unheldValue(attribute, workedOut);
    }
    // The worked-out value of such an attribute, the lender's value of a
    // borrowed one, else the model's default.
    const QVariant &unheldValue(const AttributeDescription *attribute, QVariant &workedOut) const
    {
        if (m_entity->worksOutValues() && m_entity->worksOut(attribute))
            return workedOut = workedOutValue(*attribute);
        return m_entity->borrowsValues() ? borrowedValue(attribute, workedOut) : attribute->defaultValue;
    }
    const QVariant &borrowedValue(const AttributeDescription *attribute, QVariant &workedOut) const;
    // What a store file keeps of `attribute`, null for nothing: the value,
    // unless it is the model's default (which a reader gives what a file
    // leaves out). Of an attribute the entity borrows or works out, only a
    // value the object holds, whatever it is, as a reader borrows or works
    // out the rest again; and the worked-out values files keep
    // (EntityDescription::savesWorkedOut).
    const QVariant *savedValue(const AttributeDescription *attribute, QVariant &workedOut) const;
    const ManagedObject *lender(const EntityDescription::Borrowing &borrowing) const
    {
        return m_toOne[size_t(borrowing.from->slot)];
    }
    // Lets go of the borrowed and worked-out values it holds that equal what
    // it reads without them: older files keep every object's values whole.
    void releaseUnheldValues();
    // Without notices or tracking: the store reading a file.
    void storeValue(const AttributeDescription *attribute, QVariant value);
    const AttributeDescription *attributeOrWarn(const QString &key, const char *caller) const;
    const AttributeDescription *attributeOrWarn(const AttributeKey &key, const char *caller) const;
    void warnOfMissingAttribute(const QString &key, const char *caller) const;
    const RelationshipDescription *relationshipOrWarn(const QString &key, bool toMany, const char *caller) const;
    const RelationshipDescription *relationshipOrWarn(const RelationshipKey &key, bool toMany, const char *caller) const;
    const RelationshipDescription *checkedRelationship(const RelationshipDescription *relationship, const QString &key,
                                                       bool toMany, const char *caller) const;
    ManagedObject *toOneObject(const RelationshipDescription *relationship) const;
    const ObjectSet &toManyObjects(const RelationshipDescription *relationship) const;
    void setToOne(ManagedObject *object, const RelationshipDescription *relationship);
    void addToMany(ManagedObject *object, const RelationshipDescription *relationship);
    bool canRelateTo(const ManagedObject *object, const RelationshipDescription *relationship) const;

    // The change primitives: notices, tracking and, with `upkeep`, the inverse side.
    void assignAttribute(const AttributeDescription *attribute, QVariant value, bool notify);
    void assignToOne(const RelationshipDescription *relationship, ManagedObject *object, bool upkeep);
    void insertIntoToMany(const RelationshipDescription *relationship, ManagedObject *object, bool upkeep);
    void eraseFromToMany(const RelationshipDescription *relationship, ManagedObject *object, bool upkeep);
    void attachInverse(const RelationshipDescription *relationship, ManagedObject *target);
    void detachInverse(const RelationshipDescription *relationship, ManagedObject *target);
    // Takes `object` out of this object's `relationship`, without upkeep.
    void dropFromRelationship(const RelationshipDescription *relationship, ManagedObject *object);
    void notifyObservers(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects, bool prior);
    void notifyDeletionObservers();
    // Made on the first observation.
    KeyObserverList &observerList();
    ObjectSet &toManySlot(const RelationshipDescription *relationship);
    // The members of a to-many relationship, without looking its name up.
    const ObjectSet &members(const RelationshipDescription *relationship) const;
    bool hasMember(const RelationshipDescription *relationship, const ManagedObject *object) const;

    const EntityDescription *m_entity = nullptr;
    ManagedObjectContext *m_context = nullptr;
    quint64 m_number = 0;
    AttributeValues m_values;
    // Sized by the entity, null without to-one relationships (given back
    // to ObjectArena); the to-many slots wait for a first member, as
    // most objects never get one.
    ManagedObject **m_toOne = nullptr;
    std::unique_ptr<std::unique_ptr<ObjectSet>[]> m_toMany;
    std::shared_ptr<KeyObserverList> m_observers;
    // The context's hold on the object while it is registered: the context
    // owns its objects this way rather than through a table of them, which
    // every one of a series' thousands of occurrences would have to enter.
    std::shared_ptr<ManagedObject> m_registration;
    // Last, so that the small members of the kinds of object take the room
    // after them: an object is made by the hundred thousand.
    bool m_pendingInsert = false;
    bool m_insertedSinceSave = false;
    bool m_updatedSinceSave = false;
};

template<class T>
T ManagedObject::value(const TypedAttributeKey<T> &key) const
{
    const AttributeDescription *attribute = m_entity ? m_entity->attribute(key) : nullptr;
    if (!attribute)
        return T();
    QVariant workedOut;
    const QVariant &stored = storedValue(attribute, workedOut);
    if constexpr (ReadsMissingAsNothing<T>)
        return AttributeValue<T>::read(stored);
    else
        return AttributeValue<T>::read(stored.isValid() ? stored : attribute->defaultValue);
}
