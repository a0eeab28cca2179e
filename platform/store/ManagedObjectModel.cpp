/*
 * Turns an XML model description into a graph of linked entities, in two stages. fromXml() walks
 * the elements once and records attributes, relationships and names of other things as plain text,
 * refusing what is wrong within one element. resolve() then turns those names into pointers, so
 * the XML may mention an entity before it declares it. Its passes depend on their order: parents,
 * then slots, then borrowed and worked-out attributes, caches and inverses. The first failure
 * fills the caller's error string and drops the half-built model, so callers get a fully linked
 * model or null.
 */
#include "platform/store/ManagedObjectModel.h"

#include "platform/store/StoreValueCodec.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace {

// Exact match only: a missing attribute, "Yes", "true" or "1" all count as no.
bool isYes(QStringView text)
{
    return text == u"yes";
}

// Leaves `rule` untouched when it returns false, so the caller has to give up on the relationship.
bool deleteRuleFromName(QStringView name, DeleteRule *rule)
{
    // A relationship without a deleteRule gives an empty view here and so gets Nullify.
    if (name.isEmpty() || name == u"nullify")
        *rule = DeleteRule::Nullify;
    else if (name == u"cascade")
        *rule = DeleteRule::Cascade;
    else if (name == u"deny")
        *rule = DeleteRule::Deny;
    else
        return false;
    return true;
}

// The number is where the reader stands now, so this suits only errors met during parsing; those
// found by resolve() name the entity or property instead.
QString lineError(const QXmlStreamReader &xml, const QString &message)
{
    return QStringLiteral("model description line %1: %2").arg(xml.lineNumber()).arg(message);
}

} // namespace

std::shared_ptr<const ManagedObjectModel> ManagedObjectModel::shared()
{
    // A function-local static is initialised once even when several threads arrive together; later
    // calls only copy the shared pointer.
    static const std::shared_ptr<const ManagedObjectModel> model = [] {
        QFile file(QStringLiteral(":/model/OrvaneModel.xml"));
        // qFatal() ends the process, here and below, so callers of shared() need no null check.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("ManagedObjectModel::shared: the model description resource is missing");
        QString error;
        auto loaded = fromXml(file.readAll(), &error);
        if (!loaded)
            qFatal("ManagedObjectModel::shared: %s", qPrintable(error));
        return loaded;
    }();
    return model;
}

// `error` is written without a check, so it must point to a string. It is touched only on failure.
std::shared_ptr<const ManagedObjectModel> ManagedObjectModel::fromXml(const QByteArray &xml, QString *error)
{
    auto model = std::make_shared<ManagedObjectModel>();
    QXmlStreamReader reader(xml);
    // The entity that the following property elements belong to. While it is null, before the
    // first entity element, a property element falls through to the "unexpected element" branch.
    EntityDescription *entity = nullptr;
    // Returns nullptr so that a caller can report and leave in one statement; it converts to the
    // empty shared pointer.
    auto fail = [&](const QString &message) {
        *error = lineError(reader, message);
        return nullptr;
    };
    while (!reader.atEnd()) {
        reader.readNext();
        // XML entities can be declared only in a document type declaration, so refusing it leaves
        // a description with the predefined ones.
        if (reader.isDTD())
            return fail(QStringLiteral("document type declarations are not allowed"));
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString name = attributes.value(QLatin1StringView("name")).toString();
        // The root element is accepted but none of its attributes are read, the version included.
        if (reader.name() == u"model") {
            continue;
        } else if (reader.name() == u"entity") {
            // Names are the keys that parents and destinations are looked up by, and a second
            // insert would replace the first entity in the hash while both stayed in the lists.
            if (name.isEmpty() || model->m_entitiesByName.contains(name))
                return fail(QStringLiteral("missing or repeated entity name \"%1\"").arg(name));
            auto owned = std::make_unique<EntityDescription>();
            entity = owned.get();
            entity->m_name = name;
            // Kept as text, since the parent may be declared further down; resolve() looks it up.
            entity->m_parentName = attributes.value(QLatin1StringView("parent")).toString();
            entity->m_derived = isYes(attributes.value(QLatin1StringView("derived")));
            model->m_entitiesByName.insert(name, entity);
            model->m_entities.append(entity);
            // The model owns entities through unique_ptr, so the raw pointers in the hash, the
            // list and `entity` stay good when this vector grows. They die with the model.
            model->m_ownedEntities.push_back(std::move(owned));
        } else if (reader.name() == u"attribute" && entity) {
            auto attribute = std::make_unique<AttributeDescription>();
            attribute->name = name;
            attribute->transient = isYes(attributes.value(QLatin1StringView("transient")));
            // The type has to be known before the defaults below, which are decoded according to
            // it.
            if (!StoreValueCodec::typeFromName(attributes.value(QLatin1StringView("type")), &attribute->type))
                return fail(QStringLiteral("unknown type of attribute \"%1\"").arg(name));
            if (attribute->type == AttributeType::Variant && !attribute->transient)
                return fail(QStringLiteral("attribute \"%1\" of type variant must be transient").arg(name));
            attribute->cacheOfName = attributes.value(QLatin1StringView("cacheOf")).toString();
            // In the header's example, noteLook passes because it is both transient and a variant;
            // whether noteData exists is left to linkDecodedCaches().
            if (!attribute->cacheOfName.isEmpty() && (!attribute->transient || attribute->type != AttributeType::Variant))
                return fail(QStringLiteral("attribute \"%1\" caches another, so it must be a transient variant").arg(name));
            if (attributes.hasAttribute(QLatin1StringView("default"))) {
                attribute->defaultValue = StoreValueCodec::decode(attribute->type, attributes.value(QLatin1StringView("default")));
                if (!attribute->defaultValue.isValid())
                    return fail(QStringLiteral("bad default value of attribute \"%1\"").arg(name));
            }
            // formerDefaultBeforeFormat is what marks a changed default; formerDefault alone is
            // refused below. With "0" and "3" on a bool, formerDefault holds the decoded "0" and
            // defaultChangedInFormat is 3.
            if (attributes.hasAttribute(QLatin1StringView("formerDefaultBeforeFormat"))) {
                // Without a former default the attribute had none: what
                // older files left out has no value.
                const bool hadDefault = attributes.hasAttribute(QLatin1StringView("formerDefault"));
                if (hadDefault)
                    attribute->formerDefault =
                        StoreValueCodec::decode(attribute->type, attributes.value(QLatin1StringView("formerDefault")));
                bool isFormat = false;
                attribute->defaultChangedInFormat =
                    attributes.value(QLatin1StringView("formerDefaultBeforeFormat")).toInt(&isFormat);
                // Three ways to fail: a former default that does not decode, a format that is no
                // integer, and a format below 2. A missing former default is not among them.
                if ((hadDefault && !attribute->formerDefault.isValid()) || !isFormat
                    || attribute->defaultChangedInFormat < 2)
                    return fail(QStringLiteral("bad former default of attribute \"%1\"").arg(name));
            } else if (attributes.hasAttribute(QLatin1StringView("formerDefault"))) {
                return fail(QStringLiteral("the former default of attribute \"%1\" names no format").arg(name));
            }
            entity->m_ownAttributes.push_back(std::move(attribute));
        } else if (reader.name() == u"relationship" && entity) {
            auto relationship = std::make_unique<RelationshipDescription>();
            relationship->name = name;
            relationship->destinationName = attributes.value(QLatin1StringView("destination")).toString();
            relationship->inverseName = attributes.value(QLatin1StringView("inverse")).toString();
            relationship->toMany = isYes(attributes.value(QLatin1StringView("toMany")));
            if (!deleteRuleFromName(attributes.value(QLatin1StringView("deleteRule")), &relationship->deleteRule))
                return fail(QStringLiteral("unknown delete rule of relationship \"%1\"").arg(name));
            entity->m_ownRelationships.push_back(std::move(relationship));
        } else if (reader.name() == u"borrowed" && entity) {
            entity->m_borrowedNames.append({attributes.value(QLatin1StringView("attribute")).toString(),
                                            attributes.value(QLatin1StringView("from")).toString()});
        } else if (reader.name() == u"workedOut" && entity) {
            entity->m_workedOutNames.append({attributes.value(QLatin1StringView("attribute")).toString(),
                                             isYes(attributes.value(QLatin1StringView("saved")))});
        } else {
            return fail(QStringLiteral("unexpected element <%1>").arg(reader.name()));
        }
    }
    // A syntax error or a document that breaks off also ends the loop above, so without this check
    // a truncated description would pass as a shorter model.
    if (reader.hasError())
        return fail(reader.errorString());
    if (!model->resolve(error))
        return nullptr;
    return model;
}

// A cache and the attribute it decodes belong to one entity: an inherited
// attribute is shared with the parent's objects, which have no slot for it.
bool ManagedObjectModel::linkDecodedCaches(EntityDescription &entity, QString *error)
{
    // Only the entity's own attributes are searched. Since a source must not be transient while a
    // cache must be, a cache can never be the source of another, and a second cache for the same
    // source is refused.
    for (const auto &cache : entity.m_ownAttributes) {
        if (cache->cacheOfName.isEmpty())
            continue;
        const auto source = std::find_if(entity.m_ownAttributes.begin(), entity.m_ownAttributes.end(),
                                         [&](const auto &own) { return own->name == cache->cacheOfName; });
        if (source == entity.m_ownAttributes.end() || (*source)->transient || (*source)->decodedCache) {
            *error = QStringLiteral("attribute \"%1.%2\" caches \"%3\", which is no stored attribute of the entity "
                                    "without a cache")
                         .arg(entity.m_name, cache->name, cache->cacheOfName);
            return false;
        }
        (*source)->decodedCache = cache.get();
    }
    return true;
}

// A borrowed attribute comes over a to-one relationship from an attribute of
// the same name and type.
bool ManagedObjectModel::resolveBorrowings(EntityDescription &entity, QString *error)
{
    // The parent's borrowings must already be in m_borrowings, so that borrowing() also refuses an
    // attribute the parent borrows.
    for (const auto &[attributeName, relationshipName] : std::as_const(entity.m_borrowedNames)) {
        const AttributeDescription *attribute = entity.attribute(attributeName);
        const RelationshipDescription *from = entity.relationship(relationshipName);
        const AttributeDescription *lent =
            from && !from->toMany && from->destination ? from->destination->attribute(attributeName) : nullptr;
        if (!attribute || attribute->transient || !lent || lent->type != attribute->type
            || entity.borrowing(attribute)) {
            *error = QStringLiteral("entity \"%1\" cannot borrow \"%2\" over \"%3\"")
                         .arg(entity.m_name, attributeName, relationshipName);
            return false;
        }
        entity.m_borrowings.push_back({attribute, from, lent});
    }
    return true;
}

// A worked-out attribute is a stored one the entity neither borrows nor
// works out already.
bool ManagedObjectModel::resolveWorkedOutAttributes(EntityDescription &entity, QString *error)
{
    for (const auto &[name, saved] : std::as_const(entity.m_workedOutNames)) {
        const AttributeDescription *attribute = entity.attribute(name);
        if (!attribute || attribute->transient || entity.borrowing(attribute) || entity.worksOut(attribute)) {
            *error = QStringLiteral("entity \"%1\" cannot work out \"%2\"").arg(entity.m_name, name);
            return false;
        }
        entity.m_workedOutAttributes.push_back(attribute);
        // Resizing fills only the new places, so flags inherited from the parent survive. With 3
        // inherited flags and 5 attributes, working out slot 4 gives slot 3 false and slot 4 true.
        // An entity that names none of its own keeps the parent's length, or empty vectors, so a
        // slot can lie past their end.
        entity.m_worksOutSlot.resize(size_t(entity.m_attributes.size()), false);
        entity.m_worksOutSlot[size_t(attribute->slot)] = true;
        entity.m_savesWorkedOutSlot.resize(size_t(entity.m_attributes.size()), false);
        entity.m_savesWorkedOutSlot[size_t(attribute->slot)] = saved;
    }
    return true;
}

// Links parents, inherits properties (parents first, so inherited slots match),
// and checks that every relationship's destination and inverse agree.
bool ManagedObjectModel::resolve(QString *error)
{
    // All parents are linked before anything is inherited, because the ordering below follows
    // m_parent. The const_cast is sound: the entities were created non-const by fromXml().
    for (const auto &entity : m_ownedEntities) {
        if (entity->m_parentName.isEmpty())
            continue;
        EntityDescription *parent = const_cast<EntityDescription *>(m_entitiesByName.value(entity->m_parentName));
        if (!parent) {
            *error = QStringLiteral("entity \"%1\" has an unknown parent \"%2\"").arg(entity->m_name, entity->m_parentName);
            return false;
        }
        entity->m_parent = parent;
        parent->m_subentities.append(entity.get());
    }
    // Every entity after its parent: if the XML lists a child first, visiting it appends the
    // parent and then the child.
    QList<EntityDescription *> ordered;
    std::function<bool(EntityDescription *, int)> visit = [&](EntityDescription *entity, int depth) {
        // A chain without a cycle is never deeper than the number of entities. Where A and B name
        // each other as parent, the depth goes 0, 1, 2, 3 and stops at 3, being more than 2.
        if (depth > m_entities.size())
            return false;
        if (ordered.contains(entity))
            return true;
        if (entity->m_parent && !visit(const_cast<EntityDescription *>(entity->m_parent), depth + 1))
            return false;
        ordered.append(entity);
        return true;
    };
    for (const auto &entity : m_ownedEntities) {
        if (!visit(entity.get(), 0)) {
            *error = QStringLiteral("entity \"%1\" is its own ancestor").arg(entity->m_name);
            return false;
        }
    }
    for (EntityDescription *entity : ordered) {
        // The copied lists point to the parent's own property objects, so an inherited attribute
        // is one object with one slot throughout the hierarchy. The parent is complete by now,
        // being earlier in `ordered`.
        if (const EntityDescription *parent = entity->m_parent) {
            entity->m_attributes = parent->m_attributes;
            entity->m_relationships = parent->m_relationships;
            entity->m_attributesByName = parent->m_attributesByName;
            entity->m_relationshipsByName = parent->m_relationshipsByName;
            entity->m_toOneCount = parent->m_toOneCount;
            entity->m_toManyCount = parent->m_toManyCount;
            entity->m_derived = entity->m_derived || parent->m_derived;
        }
        for (const auto &attribute : entity->m_ownAttributes) {
            // The maps already hold the inherited names, so a child cannot redefine a parent's
            // property, nor may an attribute and a relationship share a name. Empty names, which
            // fromXml() lets through, are caught here too.
            if (attribute->name.isEmpty() || entity->m_attributesByName.contains(attribute->name)
                || entity->m_relationshipsByName.contains(attribute->name)) {
                *error = QStringLiteral("entity \"%1\" repeats property \"%2\"").arg(entity->m_name, attribute->name);
                return false;
            }
            // Numbering goes on from the parent: after 3 inherited attributes the first own one
            // gets slot 3. Transient attributes take slots as well.
            attribute->slot = int(entity->m_attributes.size());
            entity->m_attributes.append(attribute.get());
            entity->m_attributesByName.insert(attribute->name, attribute.get());
        }
        for (const auto &relationship : entity->m_ownRelationships) {
            if (relationship->name.isEmpty() || entity->m_attributesByName.contains(relationship->name)
                || entity->m_relationshipsByName.contains(relationship->name)) {
                *error = QStringLiteral("entity \"%1\" repeats property \"%2\"").arg(entity->m_name, relationship->name);
                return false;
            }
            // To-one and to-many relationships are numbered separately. With 2 to-one and 1
            // to-many inherited, the next to-one gets slot 2 and the next to-many slot 1.
            relationship->slot = relationship->toMany ? entity->m_toManyCount++ : entity->m_toOneCount++;
            relationship->destination = m_entitiesByName.value(relationship->destinationName);
            if (!relationship->destination) {
                *error = QStringLiteral("relationship \"%1.%2\" has an unknown destination")
                             .arg(entity->m_name, relationship->name);
                return false;
            }
            entity->m_relationships.append(relationship.get());
            entity->m_relationshipsByName.insert(relationship->name, relationship.get());
        }
    }
    // Once every entity has its attributes: a lender may come after its borrower.
    for (EntityDescription *entity : std::as_const(ordered)) {
        if (entity->m_parent)
            entity->m_borrowings = entity->m_parent->m_borrowings;
        if (!resolveBorrowings(*entity, error))
            return false;
        if (entity->m_parent) {
            entity->m_workedOutAttributes = entity->m_parent->m_workedOutAttributes;
            entity->m_worksOutSlot = entity->m_parent->m_worksOutSlot;
            entity->m_savesWorkedOutSlot = entity->m_parent->m_savesWorkedOutSlot;
        }
        // Has to follow resolveBorrowings() for the same entity, since it refuses attributes that
        // are borrowed.
        if (!resolveWorkedOutAttributes(*entity, error))
            return false;
    }
    for (const auto &entity : m_ownedEntities) {
        if (!linkDecodedCaches(*entity, error))
            return false;
    }
    // Comes after all relationships are registered, since an inverse may belong to any entity. For
    // Event.calendar with inverse "events", Calendar needs a relationship "events" that names
    // "calendar" as its inverse and leads to Event or to an ancestor of it.
    for (const auto &entity : m_ownedEntities) {
        for (const auto &relationship : entity->m_ownRelationships) {
            const RelationshipDescription *inverse = relationship->destination->relationship(relationship->inverseName);
            if (!inverse || inverse->inverseName != relationship->name
                || !entity->isKindOfEntity(inverse->destination)) {
                *error = QStringLiteral("relationship \"%1.%2\" has no matching inverse")
                             .arg(entity->m_name, relationship->name);
                return false;
            }
            relationship->inverse = inverse;
        }
    }
    return true;
}
