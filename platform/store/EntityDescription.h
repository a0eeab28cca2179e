#pragma once

#include "platform/store/AttributeDescription.h"
#include "platform/store/AttributeKey.h"
#include "platform/store/RelationshipDescription.h"
#include "platform/store/RelationshipKey.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// An entity of the model: its own properties plus everything inherited from
// its parent entity. Inherited properties keep the parent's slots, so code
// written against a parent entity works on the objects of every sub-entity.
class EntityDescription
{
public:
    const QString &name() const { return m_name; }
    const EntityDescription *parent() const { return m_parent; }
    const QList<const EntityDescription *> &subentities() const { return m_subentities; }
    bool isKindOfEntity(const EntityDescription *other) const;
    // Objects of a derived entity are made again from what they derive from
    // whenever that changes (a series' occurrences from their master). The
    // store keeps, fetches and saves them, and their coming and going sends
    // the ordinary notices, but it records none of their changes for undo or
    // as unsaved: they leave with their owner through its cascading to-many
    // relationship, and the owner makes them again when undo brings it back
    // or changes it (ManagedObject::remakeDerivedObjects).
    bool isDerived() const { return m_derived; }

    const QList<const AttributeDescription *> &attributes() const { return m_attributes; }
    const QList<const RelationshipDescription *> &relationships() const { return m_relationships; }
    const AttributeDescription *attribute(const QString &name) const { return m_attributesByName.value(name); }
    // The same answer as by the key's name, looked up by name only once per key.
    const AttributeDescription *attribute(const AttributeKey &key) const
    {
        return byKey(m_attributesByKey, key, m_attributesByName);
    }
    const RelationshipDescription *relationship(const QString &name) const { return m_relationshipsByName.value(name); }
    const RelationshipDescription *relationship(const RelationshipKey &key) const
    {
        return byKey(m_relationshipsByKey, key, m_relationshipsByName);
    }
    int toOneCount() const { return m_toOneCount; }
    int toManyCount() const { return m_toManyCount; }

    // An attribute the entity's objects read from the object a to-one
    // relationship leads to while they hold no value of their own: a
    // series' occurrences read their master's title. A value equal to the
    // lender's is not held, so that thousands of objects share one.
    struct Borrowing
    {
        const AttributeDescription *attribute = nullptr;
        const RelationshipDescription *from = nullptr;
        // The lender's attribute of that name.
        const AttributeDescription *lent = nullptr;
    };
    bool borrowsValues() const { return !m_borrowings.empty(); }
    const std::vector<Borrowing> &borrowings() const { return m_borrowings; }
    // Null when the entity's objects keep `attribute` to themselves.
    const Borrowing *borrowing(const AttributeDescription *attribute) const;

    // Attributes the entity's objects work out for themselves while they
    // hold no value of their own (ManagedObject::workedOutValue()): a
    // series' occurrence its dates, from its day and its master's times. A
    // value equal to the worked-out one is not held, so that thousands of
    // objects made alike hold nothing each.
    bool worksOutValues() const { return !m_workedOutAttributes.empty(); }
    const std::vector<const AttributeDescription *> &workedOutAttributes() const { return m_workedOutAttributes; }
    bool worksOut(const AttributeDescription *attribute) const
    {
        return size_t(attribute->slot) < m_worksOutSlot.size() && m_worksOutSlot[size_t(attribute->slot)];
    }
    // A worked-out attribute that store files keep even when the object
    // holds no value of its own: what the object works the others out from
    // once read (an occurrence's start, which names its day). Files leave
    // the other worked-out and the borrowed values out unless the object
    // holds its own.
    bool savesWorkedOut(const AttributeDescription *attribute) const
    {
        return size_t(attribute->slot) < m_savesWorkedOutSlot.size() && m_savesWorkedOutSlot[size_t(attribute->slot)];
    }

private:
    friend class ManagedObjectModel;

    template<class Description>
    static const Description *byKey(std::vector<const Description *> &resolved, const PropertyKey &key,
                                    const QHash<QString, const Description *> &byName)
    {
        const auto number = size_t(key.number());
        if (number < resolved.size() && resolved[number])
            return resolved[number];
        return resolve(resolved, key, byName);
    }
    template<class Description>
    static const Description *resolve(std::vector<const Description *> &resolved, const PropertyKey &key,
                                      const QHash<QString, const Description *> &byName);

    QString m_name;
    QString m_parentName;
    const EntityDescription *m_parent = nullptr;
    bool m_derived = false;
    QList<const EntityDescription *> m_subentities;
    std::vector<std::unique_ptr<AttributeDescription>> m_ownAttributes;
    std::vector<std::unique_ptr<RelationshipDescription>> m_ownRelationships;
    QList<const AttributeDescription *> m_attributes;
    QList<const RelationshipDescription *> m_relationships;
    QHash<QString, const AttributeDescription *> m_attributesByName;
    QHash<QString, const RelationshipDescription *> m_relationshipsByName;
    // By key number; filled as keys are first used on the entity. The store
    // lives on one thread, so filling it in a const lookup is safe.
    mutable std::vector<const AttributeDescription *> m_attributesByKey;
    mutable std::vector<const RelationshipDescription *> m_relationshipsByKey;
    int m_toOneCount = 0;
    int m_toManyCount = 0;
    // As the model names them, until the model resolves them.
    QList<std::pair<QString, QString>> m_borrowedNames;
    std::vector<Borrowing> m_borrowings;
    // With whether files keep the value.
    QList<std::pair<QString, bool>> m_workedOutNames;
    std::vector<const AttributeDescription *> m_workedOutAttributes;
    // By slot.
    std::vector<bool> m_worksOutSlot;
    std::vector<bool> m_savesWorkedOutSlot;
};
