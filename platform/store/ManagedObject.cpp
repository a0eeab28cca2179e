/*
 * Keeps an object's attribute values, to-one pointers and to-many sets, and carries out changes to
 * them. An assigned attribute value is normalized to the attribute's type, noted with the context
 * and stored. A relationship change also changes the other side, where upkeep is switched off so
 * that the two sides do not call each other without end. Values equal to what the object would
 * borrow or work out are not held, and reads fall back to those. setUp() has to come before any
 * use of relationships, since it provides the entity and the to-one slots.
 */
#include "platform/store/ManagedObject.h"

#include "platform/PlatformLog.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/StoreValueCodec.h"
#include "platform/store/UndoRegistrationPause.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace {

// Stands in for a set that was not made yet or a relationship that was not found. It is static
// because callers are given a reference, which a local set would leave dangling.
const ObjectSet &emptyObjectSet()
{
    static const ObjectSet empty;
    return empty;
}

} // namespace

ManagedObject::ManagedObject() = default;

ManagedObject::~ManagedObject()
{
    if (m_toOne)
        ObjectArena::giveBack(m_toOne);
}

void ManagedObject::setUp(const EntityDescription *entity, ManagedObjectContext *context, quint64 number,
                          ObjectArena &pieces)
{
    m_entity = entity;
    m_context = context;
    m_number = number;
    // An entity without to-one relationships takes no piece, and the destructor then has none to
    // give back. Otherwise there is one pointer for each slot, three relationships taking 24 bytes
    // where pointers have 8, and each starts as null, which reads as no object.
    if (const int count = entity->toOneCount(); count > 0) {
        m_toOne = static_cast<ManagedObject **>(pieces.take(size_t(count) * sizeof(ManagedObject *)));
        std::fill_n(m_toOne, count, nullptr);
    }
}

void ManagedObject::storeValue(const AttributeDescription *attribute, QVariant value)
{
    // Room for a worked-out value that the new one is compared with; it has to live until assign()
    // is done.
    QVariant workedOut;
    m_values.assign(attribute->slot, std::move(value), unheldValue(attribute, workedOut));
}

// Reads through to the lender, which may have to work its value out into `workedOut`. The caller
// must keep that variable alive as long as it uses the reference returned. An attribute that is
// not borrowed, or an object with no lender at the moment, gets the model's default.
const QVariant &ManagedObject::borrowedValue(const AttributeDescription *attribute, QVariant &workedOut) const
{
    const EntityDescription::Borrowing *borrowing = m_entity->borrowing(attribute);
    const ManagedObject *from = borrowing ? lender(*borrowing) : nullptr;
    return from ? from->storedValue(borrowing->lent, workedOut) : attribute->defaultValue;
}

namespace {

// The values a file keeps of what `values` holds for `entity`'s attributes
// (one that neither borrows nor works out any); `each` is given each in turn
// and answers whether to go on.
template<class Each>
int eachSavedValue(const EntityDescription &entity, const AttributeValues &values, Each each)
{
    // The count of values passed on is the result, or -1 as soon as `each` refuses one, so a
    // refusal cannot be mistaken for an object with nothing to save, which gives 0.
    int saved = 0;
    for (int index = 0; index < values.size(); ++index) {
        const AttributeDescription &attribute = *entity.attributes()[values.slotAt(index)];
        const QVariant &value = values.valueAt(index);
        if (attribute.transient || value == attribute.defaultValue)
            continue;
        ++saved;
        if (!each(attribute, value))
            return -1;
    }
    return saved;
}

} // namespace

// True when a file would keep the same values for both objects, and at least one. The other's
// slots are read through this object's entity, so both must be of the same entity.
bool ManagedObject::savesTheValuesOf(const ManagedObject &other) const
{
    // Mostly the very same values, in the same order.
    const auto keep = [](const AttributeDescription &, const QVariant &) { return true; };
    if (m_values == other.m_values)
        return eachSavedValue(*m_entity, m_values, keep) > 0;
    // QVariant finds an int 1 equal to a double 1.0, so the types are compared as well. A value
    // missing or different on the other side ends the walk with -1, which fails the test below.
    const int saved = eachSavedValue(*m_entity, m_values, [&](const AttributeDescription &attribute, const QVariant &value) {
        const QVariant *theirs = other.m_values.find(attribute.slot);
        return theirs && theirs->metaType() == value.metaType() && *theirs == value;
    });
    // The walk above finds only what the other object lacks. Counting its values too shows what it
    // has in excess: three matched here against four there is no match.
    return saved > 0 && eachSavedValue(*m_entity, other.m_values, keep) == saved;
}

// Null means that a file leaves the value out. The pointer returned may lead into `workedOut`,
// which must then outlive it.
const QVariant *ManagedObject::savedValue(const AttributeDescription *attribute, QVariant &workedOut) const
{
    if (attribute->transient)
        return nullptr;
    const QVariant *own = m_values.find(attribute->slot);
    const bool worksOut = m_entity->worksOut(attribute);
    if (worksOut || m_entity->borrowing(attribute)) {
        // Returned even when it equals the model's default: left out, the object would borrow or
        // work out a value after reading and lose its own.
        if (own)
            return own;
        if (!worksOut || !m_entity->savesWorkedOut(attribute))
            return nullptr;
        // A value worked out for the file still goes through the comparison below, so one equal to
        // the default is left out like that of an ordinary attribute.
        own = &(workedOut = workedOutValue(*attribute));
    }
    const QVariant &value = own ? *own : attribute->defaultValue;
    return value != attribute->defaultValue ? &value : nullptr;
}

QVariant ManagedObject::workedOutValue(const AttributeDescription &attribute) const
{
    return attribute.defaultValue;
}

// Null when the object holds its own value, even if the attribute can be borrowed, and also for an
// unknown key or an attribute the entity does not borrow.
const ManagedObject *ManagedObject::lenderOf(const AttributeKey &key) const
{
    const AttributeDescription *attribute = m_entity ? m_entity->attribute(key) : nullptr;
    const EntityDescription::Borrowing *borrowing = attribute ? m_entity->borrowing(attribute) : nullptr;
    return borrowing && !m_values.find(attribute->slot) ? lender(*borrowing) : nullptr;
}

// Drops held values that have become equal to what the object would borrow or work out by now.
// What the object answers stays the same, so there are no notices and nothing is noted with the
// context.
void ManagedObject::releaseUnheldValues()
{
    const auto release = [this](const AttributeDescription *attribute) {
        // Storing the value again repeats the comparison in storeValue(). It is copied into the
        // parameter first, so the entry it came from may go while it is being assigned.
        if (const QVariant *held = m_values.find(attribute->slot))
            storeValue(attribute, *held);
    };
    for (const EntityDescription::Borrowing &borrowing : m_entity->borrowings())
        release(borrowing.attribute);
    for (const AttributeDescription *attribute : m_entity->workedOutAttributes())
        release(attribute);
}

const QVariant *ManagedObject::heldValue(const AttributeKey &key) const
{
    const AttributeDescription *attribute = m_entity ? m_entity->attribute(key) : nullptr;
    return attribute ? m_values.find(attribute->slot) : nullptr;
}

// The counterpart of releaseUnheldValues(): fixes the worked-out values as they are now, so that
// they no longer follow what they are worked out from. Values already held are left alone.
void ManagedObject::holdWorkedOutValues()
{
    if (!m_entity)
        return;
    for (const AttributeDescription *attribute : m_entity->workedOutAttributes()) {
        // Compared with nothing, any value is held.
        if (!m_values.find(attribute->slot))
            m_values.assign(attribute->slot, workedOutValue(*attribute), QVariant());
    }
}

QString ManagedObject::objectURI() const
{
    // The context supplies the store's part of the address, so an object without one has an empty
    // URI. With one, the object numbered 12 has an address ending in "/p12".
    if (!m_context)
        return {};
    return QStringLiteral("x-orvane://%1/%2/p%3").arg(m_context->storeIdentifier(), m_entity->name()).arg(m_number);
}

const AttributeDescription *ManagedObject::attributeOrWarn(const QString &key, const char *caller) const
{
    const AttributeDescription *attribute = m_entity ? m_entity->attribute(key) : nullptr;
    if (!attribute)
        warnOfMissingAttribute(key, caller);
    return attribute;
}

const AttributeDescription *ManagedObject::attributeOrWarn(const AttributeKey &key, const char *caller) const
{
    const AttributeDescription *attribute = m_entity ? m_entity->attribute(key) : nullptr;
    if (!attribute)
        warnOfMissingAttribute(key.name(), caller);
    return attribute;
}

void ManagedObject::warnOfMissingAttribute(const QString &key, const char *caller) const
{
    qCWarning(platformLog, "ManagedObject::%s: %s has no attribute \"%s\"", caller,
              m_entity ? qPrintable(m_entity->name()) : "an object outside any context", qPrintable(key));
}

const RelationshipDescription *ManagedObject::relationshipOrWarn(const QString &key, bool toMany, const char *caller) const
{
    return checkedRelationship(m_entity ? m_entity->relationship(key) : nullptr, key, toMany, caller);
}

const RelationshipDescription *ManagedObject::relationshipOrWarn(const RelationshipKey &key, bool toMany,
                                                                 const char *caller) const
{
    return checkedRelationship(m_entity ? m_entity->relationship(key) : nullptr, key.name(), toMany, caller);
}

const RelationshipDescription *ManagedObject::checkedRelationship(const RelationshipDescription *relationship,
                                                                  const QString &key, bool toMany,
                                                                  const char *caller) const
{
    // A relationship of the other kind is refused like a missing one. To-one and to-many slots
    // index separate arrays, so a slot of one kind used in the other would reach an unrelated
    // relationship or past the end.
    if (!relationship || relationship->toMany != toMany) {
        qCWarning(platformLog, "ManagedObject::%s: %s has no %s relationship \"%s\"", caller,
                  m_entity ? qPrintable(m_entity->name()) : "an object outside any context",
                  toMany ? "to-many" : "to-one", qPrintable(key));
        return nullptr;
    }
    return relationship;
}

QVariant ManagedObject::valueForKey(const QString &key) const
{
    return primitiveValueForKey(key);
}

bool ManagedObject::hasKey(const QString &key) const
{
    return m_entity && (m_entity->attribute(key) || m_entity->relationship(key));
}

bool ManagedObject::setBoundValue(const QVariant &value, const QString &key)
{
    const AttributeDescription *attribute = attributeOrWarn(key, "setBoundValue");
    // Validation is given a copy it may alter, and the altered copy is what gets assigned.
    QVariant checked = value;
    if (!attribute || !validateValueForKey(checked, key))
        return false;
    assignAttribute(attribute, checked, true);
    return true;
}

void ManagedObject::setValueForKey(QVariant value, const QString &key)
{
    if (const AttributeDescription *attribute = attributeOrWarn(key, "setValueForKey"))
        assignAttribute(attribute, std::move(value), true);
}

// A key the entity lacks gives an invalid QVariant without a warning, while the setters warn.
// Relationships are not looked at, so their keys give an invalid value too.
QVariant ManagedObject::primitiveValueForKey(const QString &key) const
{
    const AttributeDescription *attribute = m_entity ? m_entity->attribute(key) : nullptr;
    QVariant workedOut;
    return attribute ? storedValue(attribute, workedOut) : QVariant();
}

// Differs from setValueForKey() in sending no notices; the change is still noted with the context,
// for undo and saving.
void ManagedObject::setPrimitiveValueForKey(QVariant value, const QString &key)
{
    if (const AttributeDescription *attribute = attributeOrWarn(key, "setPrimitiveValueForKey"))
        assignAttribute(attribute, std::move(value), false);
}

QVariant ManagedObject::primitiveValueForKey(const AttributeKey &key) const
{
    const AttributeDescription *attribute = m_entity ? m_entity->attribute(key) : nullptr;
    QVariant workedOut;
    return attribute ? storedValue(attribute, workedOut) : QVariant();
}

void ManagedObject::setPrimitiveValueForKey(QVariant value, const AttributeKey &key)
{
    if (const AttributeDescription *attribute = attributeOrWarn(key, "setPrimitiveValueForKey"))
        assignAttribute(attribute, std::move(value), false);
}

QVariant ManagedObject::defaultAttributeValueForKey(const QString &key) const
{
    const AttributeDescription *attribute = m_entity ? m_entity->attribute(key) : nullptr;
    return attribute ? attribute->defaultValue : QVariant();
}

QVariant ManagedObject::defaultAttributeValueForKey(const AttributeKey &key) const
{
    const AttributeDescription *attribute = m_entity ? m_entity->attribute(key) : nullptr;
    return attribute ? attribute->defaultValue : QVariant();
}

void ManagedObject::keepStartingValues(StartingValues &kept) const
{
    kept.m_entity = m_entity;
    kept.m_values.share(m_values);
}

bool ManagedObject::startWithValues(const StartingValues &values)
{
    // Values are kept by slot, and slots have a meaning within one entity only, hence the same
    // entity. An object that already holds values is refused as well, since sharing would replace
    // them. On false nothing has changed; on true there were no notices and nothing was noted.
    if (values.m_entity != m_entity || !m_entity || m_values.size() > 0)
        return false;
    m_values.share(values.m_values);
    return true;
}

void ManagedObject::setDecodedCache(const QVariant &value, const AttributeKey &cacheKey) const
{
    const AttributeDescription *cache = m_entity ? m_entity->attribute(cacheKey) : nullptr;
    // Stores directly, without notices or a note to the context, so that a const getter can keep
    // what it decoded. Attributes that are not transient are passed over: their values belong in
    // files and must not change unnoticed.
    if (cache && cache->transient)
        const_cast<ManagedObject *>(this)->storeValue(cache, value);
}

void ManagedObject::setValueForKey(QVariant value, const AttributeKey &key)
{
    if (const AttributeDescription *attribute = attributeOrWarn(key, "setValueForKey"))
        assignAttribute(attribute, std::move(value), true);
}

// The common path of the attribute setters. The value is normalized before the first notice goes
// out, so a refused one leaves neither a change nor a will-change notice without its counterpart.
void ManagedObject::assignAttribute(const AttributeDescription *attribute, QVariant value, bool notify)
{
    // Taken before normalize(), which may change the value, so that the warning names the type the
    // caller gave.
    const char *givenType = value.typeName();
    if (!StoreValueCodec::normalize(attribute->type, value)) {
        qCWarning(platformLog, "ManagedObject::assignAttribute: refused a %s for %s.%s", givenType,
                  qPrintable(m_entity->name()), qPrintable(attribute->name));
        return;
    }
    // A cache of the decoded value goes with the value, whatever changed it:
    // a setter, a dictionary, undo.
    const AttributeDescription *cache = attribute->decodedCache;
    if (notify) {
        willChangeValueForKey(attribute->name);
        if (cache)
            willChangeValueForKey(cache->name);
    }
    QVariant workedOut;
    // Compared with what the object answers, borrowed and worked-out values included: setting an
    // occurrence's title to its master's title notes nothing. Noted while the old value is still
    // in place. Observers are told even when the value is equal.
    if (m_context && !attribute->transient && changesAreTracked() && storedValue(attribute, workedOut) != value)
        m_context->noteChange(this, attribute);
    storeValue(attribute, std::move(value));
    // Emptied before the did-change notices, so that an observer reading the attribute does not
    // meet a decoded value from before the change.
    if (cache)
        storeValue(cache, QVariant());
    if (notify) {
        if (cache)
            didChangeValueForKey(cache->name);
        didChangeValueForKey(attribute->name);
    }
}

// Relationships --------------------------------------------------------------

bool ManagedObject::canRelateTo(const ManagedObject *object, const RelationshipDescription *relationship) const
{
    // Null passes because assigning it is how a to-one relationship is cleared; addToMany() turns
    // null away itself.
    if (!object)
        return true;
    if (object->m_context != m_context || !object->m_registration || !m_registration) {
        qCWarning(platformLog, "ManagedObject::canRelateTo: %s.%s may only hold live objects of its own context",
                  qPrintable(m_entity->name()), qPrintable(relationship->name));
        return false;
    }
    // An object of a sub-entity of the destination is accepted as well, since isKindOfEntity()
    // climbs the parents.
    if (!object->m_entity->isKindOfEntity(relationship->destination)) {
        qCWarning(platformLog, "ManagedObject::canRelateTo: %s.%s cannot hold a %s", qPrintable(m_entity->name()),
                  qPrintable(relationship->name), qPrintable(object->m_entity->name()));
        return false;
    }
    return true;
}

ManagedObject *ManagedObject::objectForKey(const QString &key) const
{
    return toOneObject(m_entity ? m_entity->relationship(key) : nullptr);
}

ManagedObject *ManagedObject::objectForKey(const RelationshipKey &key) const
{
    return toOneObject(m_entity ? m_entity->relationship(key) : nullptr);
}

ManagedObject *ManagedObject::toOneObject(const RelationshipDescription *relationship) const
{
    // A to-one relationship found on the entity means that setUp() has taken the slots, so the
    // array needs no check of its own.
    return relationship && !relationship->toMany ? m_toOne[size_t(relationship->slot)] : nullptr;
}

void ManagedObject::setObjectForKey(ManagedObject *object, const QString &key)
{
    setToOne(object, relationshipOrWarn(key, false, "setObjectForKey"));
}

void ManagedObject::setObjectForKey(ManagedObject *object, const RelationshipKey &key)
{
    setToOne(object, relationshipOrWarn(key, false, "setObjectForKey"));
}

void ManagedObject::setToOne(ManagedObject *object, const RelationshipDescription *relationship)
{
    if (relationship && canRelateTo(object, relationship))
        assignToOne(relationship, object, true);
}

const ObjectSet &ManagedObject::objectsForKey(const QString &key) const
{
    return toManyObjects(m_entity ? m_entity->relationship(key) : nullptr);
}

const ObjectSet &ManagedObject::objectsForKey(const RelationshipKey &key) const
{
    return toManyObjects(m_entity ? m_entity->relationship(key) : nullptr);
}

const ObjectSet &ManagedObject::toManyObjects(const RelationshipDescription *relationship) const
{
    return relationship && relationship->toMany ? members(relationship) : emptyObjectSet();
}

// Reads without making anything, unlike toManySlot(), so asking an object about a relationship it
// never filled costs no memory. The relationship must be a to-many one.
const ObjectSet &ManagedObject::members(const RelationshipDescription *relationship) const
{
    if (!m_toMany)
        return emptyObjectSet();
    const std::unique_ptr<ObjectSet> &slot = m_toMany[size_t(relationship->slot)];
    return slot ? *slot : emptyObjectSet();
}

void ManagedObject::addObjectForKey(ManagedObject *object, const QString &key)
{
    addToMany(object, relationshipOrWarn(key, true, "addObjectForKey"));
}

void ManagedObject::addObjectForKey(ManagedObject *object, const RelationshipKey &key)
{
    addToMany(object, relationshipOrWarn(key, true, "addObjectForKey"));
}

void ManagedObject::addToMany(ManagedObject *object, const RelationshipDescription *relationship)
{
    if (relationship && object && canRelateTo(object, relationship))
        insertIntoToMany(relationship, object, true);
}

void ManagedObject::removeObjectForKey(ManagedObject *object, const QString &key)
{
    if (const RelationshipDescription *relationship = relationshipOrWarn(key, true, "removeObjectForKey"))
        eraseFromToMany(relationship, object, true);
}

void ManagedObject::removeObjectForKey(ManagedObject *object, const RelationshipKey &key)
{
    if (const RelationshipDescription *relationship = relationshipOrWarn(key, true, "removeObjectForKey"))
        eraseFromToMany(relationship, object, true);
}

void ManagedObject::setObjectsForKey(const QList<ManagedObject *> &objects, const QString &key)
{
    const RelationshipDescription *relationship = relationshipOrWarn(key, true, "setObjectsForKey");
    if (!relationship)
        return;
    // Members in both the old and the new set are not touched and send no notices: going from A
    // and B to B and C removes A, leaves B and inserts C.
    const ObjectSet wanted(objects);
    // Walks a list copied from the set, because erasing changes the set itself.
    for (ManagedObject *object : objectsForKey(key).toList()) {
        if (!wanted.contains(object))
            eraseFromToMany(relationship, object, true);
    }
    for (ManagedObject *object : wanted) {
        if (canRelateTo(object, relationship))
            insertIntoToMany(relationship, object, true);
    }
}

// Attaches many objects under one pair of notices when none of them has an owner yet; otherwise
// they are added one by one. No object may be given twice, as the check for new ones runs before
// any is attached.
void ManagedObject::addNewObjectsForKey(const QList<ManagedObject *> &objects, const RelationshipKey &key)
{
    const RelationshipDescription *relationship = relationshipOrWarn(key, true, "addNewObjectsForKey");
    if (!relationship || objects.isEmpty())
        return;
    const RelationshipDescription *inverse = relationship->inverse;
    const auto isNew = [&](const ManagedObject *object) {
        // An empty pointer back proves that the object is in no such set, since both sides agree.
        // That spares a look-up for each object and leaves no earlier owner to detach from. It can
        // tell only where the inverse is to-one.
        return !inverse->toMany && object && object->m_toOne && !object->m_toOne[size_t(inverse->slot)];
    };
    if (!std::all_of(objects.begin(), objects.end(), isNew)) {
        for (ManagedObject *object : objects)
            addToMany(object, relationship);
        return;
    }
    // All are checked before the first notice, so a single unfit object keeps the whole list out.
    // Adding one by one leaves out just the unfit ones.
    if (!std::all_of(objects.begin(), objects.end(),
                     [&](const ManagedObject *object) { return canRelateTo(object, relationship); }))
        return;
    willChangeValueForKey(relationship->name, KeyChangeKind::Insertion, objects);
    ObjectSet &members = toManySlot(relationship);
    members.reserveMore(objects.size());
    for (ManagedObject *object : objects) {
        // Both sides are noted before either is written. The objects' own pointers change without
        // notices under the inverse's key; the one pair for this relationship names them all.
        if (m_context) {
            m_context->noteChange(this, relationship, object, KeyChangeKind::Insertion);
            m_context->noteChange(object, inverse);
        }
        object->m_toOne[size_t(inverse->slot)] = this;
        members.insertNew(object);
    }
    didChangeValueForKey(relationship->name, KeyChangeKind::Insertion, objects);
}

void ManagedObject::reserveMembers(const RelationshipKey &key, qsizetype count)
{
    if (const RelationshipDescription *relationship = relationshipOrWarn(key, true, "reserveMembers"))
        toManySlot(relationship).reserveMore(count);
}

// Makes the array on the first use of any to-many relationship and each set on the first use of
// its own. The sets are allocated singly, so a reference to one stays good when another is made.
ObjectSet &ManagedObject::toManySlot(const RelationshipDescription *relationship)
{
    if (!m_toMany)
        m_toMany = std::make_unique<std::unique_ptr<ObjectSet>[]>(size_t(m_entity->toManyCount()));
    std::unique_ptr<ObjectSet> &slot = m_toMany[size_t(relationship->slot)];
    if (!slot)
        slot = std::make_unique<ObjectSet>();
    return *slot;
}

// With `upkeep` the other side is changed too; without it, the caller is already changing that
// side.
void ManagedObject::assignToOne(const RelationshipDescription *relationship, ManagedObject *object, bool upkeep)
{
    ManagedObject *old = m_toOne[size_t(relationship->slot)];
    if (old == object)
        return;
    willChangeValueForKey(relationship->name);
    // Has to come before the slot is written, because hasMember() on the other side reads this
    // very pointer. When an event moves from calendar A to B, A must still find it pointing to A
    // to let it go, and B must find it not yet pointing to B to take it in. Written first, the
    // pointer would leave the event in A's set and out of B's.
    if (upkeep) {
        if (old)
            detachInverse(relationship, old);
        if (object)
            attachInverse(relationship, object);
    }
    if (m_context)
        m_context->noteChange(this, relationship);
    m_toOne[size_t(relationship->slot)] = object;
    didChangeValueForKey(relationship->name);
}

bool ManagedObject::hasMember(const RelationshipDescription *relationship, const ManagedObject *object) const
{
    // Both sides of a relationship always agree, so with a to-one inverse the
    // object itself tells, without a look into a set of thousands (a
    // series' occurrences, a calendar's events).
    const RelationshipDescription *inverse = relationship->inverse;
    if (!inverse->toMany && object->m_toOne) {
        const bool pointsBack = object->m_toOne[size_t(inverse->slot)] == this;
        Q_ASSERT(pointsBack == members(relationship).contains(object));
        return pointsBack;
    }
    return members(relationship).contains(object);
}

void ManagedObject::insertIntoToMany(const RelationshipDescription *relationship, ManagedObject *object, bool upkeep)
{
    // A member inserted again ends here, with no notice and nothing noted. The question must come
    // before attachInverse(): after it a to-one inverse already points here while the set lacks
    // the object, and the two answers hasMember() compares would differ.
    if (hasMember(relationship, object))
        return;
    const QList<ManagedObject *> changed{object};
    willChangeValueForKey(relationship->name, KeyChangeKind::Insertion, changed);
    if (upkeep)
        attachInverse(relationship, object);
    if (m_context)
        m_context->noteChange(this, relationship, object, KeyChangeKind::Insertion);
    // Found missing above; nothing since touches this side.
    toManySlot(relationship).insertNew(object);
    didChangeValueForKey(relationship->name, KeyChangeKind::Insertion, changed);
}

void ManagedObject::eraseFromToMany(const RelationshipDescription *relationship, ManagedObject *object, bool upkeep)
{
    if (!hasMember(relationship, object))
        return;
    const QList<ManagedObject *> changed{object};
    willChangeValueForKey(relationship->name, KeyChangeKind::Removal, changed);
    // The set still holds the object while its pointer back is cleared; remove() below brings the
    // two sides into agreement again before the did-change notice.
    if (upkeep)
        detachInverse(relationship, object);
    if (m_context)
        m_context->noteChange(this, relationship, object, KeyChangeKind::Removal);
    toManySlot(relationship).remove(object);
    didChangeValueForKey(relationship->name, KeyChangeKind::Removal, changed);
}

// Makes `target`'s side of `relationship` point back at this object. With a
// to-one inverse, whatever the target pointed to before loses the target.
void ManagedObject::attachInverse(const RelationshipDescription *relationship, ManagedObject *target)
{
    const RelationshipDescription *inverse = relationship->inverse;
    // The target's set takes this object in with upkeep off, or it would come back here to attach
    // its own inverse.
    if (inverse->toMany) {
        target->insertIntoToMany(inverse, this, false);
        return;
    }
    ManagedObject *displaced = target->m_toOne[size_t(inverse->slot)];
    if (displaced == this)
        return;
    // The earlier owner lets go while the target still points to it, as its hasMember() goes by
    // that pointer. In a one-to-one relationship its own to-one slot is cleared instead.
    if (displaced)
        displaced->dropFromRelationship(relationship, target);
    target->assignToOne(inverse, this, false);
}

void ManagedObject::detachInverse(const RelationshipDescription *relationship, ManagedObject *target)
{
    target->dropFromRelationship(relationship->inverse, this);
}

// Changes this side alone. A to-one slot is cleared only if it still holds `object`, so another
// object put there meanwhile is kept.
void ManagedObject::dropFromRelationship(const RelationshipDescription *relationship, ManagedObject *object)
{
    if (relationship->toMany)
        eraseFromToMany(relationship, object, false);
    else if (m_toOne[size_t(relationship->slot)] == object)
        assignToOne(relationship, nullptr, false);
}

// Notices --------------------------------------------------------------------

void ManagedObject::notifyObservers(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects, bool prior)
{
    const KeyObserverList *everyObject = m_context ? m_context->m_everyObjectObservers.get() : nullptr;
    const bool ownObserved = m_observers && m_observers->observes(key);
    // Observers of every object follow thousands of them: they are told once
    // a change is made, not before.
    const bool everyObjectObserved = !prior && everyObject && everyObject->observes(key);
    // Leaves before a KeyChange is filled in, so a change that nobody observes costs little more
    // than these look-ups.
    if (!ownObserved && !everyObjectObserved)
        return;
    // The lists are kept alive even if an observer drops their last
    // observation, or the object itself.
    const std::shared_ptr<KeyObserverList> own = ownObserved ? m_observers : nullptr;
    const std::shared_ptr<KeyObserverList> shared = everyObjectObserved ? m_context->m_everyObjectObservers : nullptr;
    KeyChange change;
    change.object = this;
    change.key = key;
    change.kind = kind;
    change.objects = objects;
    change.prior = prior;
    // From here on no member is read, since a callback may destroy this object. That is why both
    // lists were copied above, before the first callback runs.
    if (own)
        own->notify(change);
    if (shared)
        shared->notify(change);
}

// Deletion observers are kept under the empty key, which no attribute has.
void ManagedObject::notifyDeletionObservers()
{
    // Sent as a change already made, not a prior one, so observers of every object hear of it too
    // if they observe the empty key or every key.
    notifyObservers(QString(), KeyChangeKind::Setting, {}, false);
}

void ManagedObject::willChangeValueForKey(const QString &key)
{
    notifyObservers(key, KeyChangeKind::Setting, {}, true);
}

void ManagedObject::didChangeValueForKey(const QString &key)
{
    notifyObservers(key, KeyChangeKind::Setting, {}, false);
}

void ManagedObject::willChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects)
{
    notifyObservers(key, kind, objects, true);
}

void ManagedObject::didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects)
{
    notifyObservers(key, kind, objects, false);
}

KeyObservation ManagedObject::observeKey(const QString &key, KeyObserverList::Callback callback)
{
    return observeKey(key, std::make_shared<const KeyObserverList::Callback>(std::move(callback)));
}

// The key is not checked against the entity, which lets the empty key stand for deletion. The
// caller must keep the result: destroying it ends the observation at once.
KeyObservation ManagedObject::observeKey(const QString &key, KeyObserverList::SharedCallback callback)
{
    const int id = observerList().add(key, std::move(callback));
    return KeyObservation(m_observers, id);
}

KeyObservation ManagedObject::observeKeys(const QStringList &keys, const KeyObserverList::SharedCallback &callback)
{
    const int id = observerList().add(keys, callback);
    return KeyObservation(m_observers, id);
}

KeyObservation ManagedObject::observeEveryKey(KeyObserverList::SharedCallback callback)
{
    const int id = observerList().addEveryKey(std::move(callback));
    return KeyObservation(m_observers, id);
}

KeyObserverList &ManagedObject::observerList()
{
    // Made once and then kept, since earlier observations hold weak pointers to this very list and
    // a new one in its place would end them silently.
    if (!m_observers)
        m_observers = std::make_shared<KeyObserverList>();
    return *m_observers;
}

KeyObservation ManagedObject::observeDeletion(std::function<void()> changed)
{
    return observeKey(QString(), [changed = std::move(changed)](const KeyChange &) { changed(); });
}

KeyObservation ManagedObject::observeDeletion(KeyObserverList::SharedCallback changed)
{
    return observeKey(QString(), std::move(changed));
}

// Validation, undo switch, description --------------------------------------

bool ManagedObject::validateValueForKey(QVariant &, const QString &)
{
    // Accepts any value and leaves it as given.
    return true;
}

void ManagedObject::disableUndo()
{
    UndoRegistrationPause::begin(m_context);
}

void ManagedObject::enableUndo()
{
    UndoRegistrationPause::end(m_context);
}

QString ManagedObject::description() const
{
    if (!m_entity)
        return QStringLiteral("<ManagedObject outside any context>");
    QStringList parts;
    for (const AttributeDescription *attribute : m_entity->attributes()) {
        QVariant workedOut;
        // May refer to `workedOut`, which is why that variable is declared inside the loop and
        // lives through each turn.
        const QVariant &value = storedValue(attribute, workedOut);
        if (value.isValid())
            parts << QStringLiteral("%1 = %2").arg(attribute->name, value.toString());
    }
    for (const RelationshipDescription *relationship : m_entity->relationships()) {
        if (relationship->toMany) {
            // Members are counted and a to-one object is named by its URI. Describing the objects
            // themselves would come back here through the inverse relationship and not end.
            parts << QStringLiteral("%1 = %2 objects").arg(relationship->name).arg(members(relationship).size());
        } else if (const ManagedObject *object = m_toOne[size_t(relationship->slot)]) {
            parts << QStringLiteral("%1 = %2").arg(relationship->name, object->objectURI());
        }
    }
    return QStringLiteral("<%1 %2> { %3 }").arg(m_entity->name(), objectURI(), parts.join(QStringLiteral("; ")));
}
