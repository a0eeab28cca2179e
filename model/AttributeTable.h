#pragma once

#include "model/AttributeUse.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class AttributeRow;
class EntityDescription;

// The attributes of an entity class, one row each, in the order its
// dictionary forms are read; the entity's key lists derive from the rows. A
// class declares its table as a struct of rows deriving from this one (the
// table of a sub-entity's class derives from its parent's, so inherited rows
// come first), and answers it from a static keys():
//
//     struct Attributes : AttributeTable
//     {
//         Attribute<Event, float> height{this, "height", &Event::setHeight,
//                                        "EventHeightActionName", Copied | Appearance};
//     };
//     static const Attributes &keys();
//
// Registering the class (registerEntityClass) checks the table against the
// model description.
class AttributeTable
{
public:
    AttributeTable() = default;
    AttributeTable(const AttributeTable &) = delete;
    AttributeTable &operator=(const AttributeTable &) = delete;

    const QList<const AttributeRow *> &rows() const { return m_rows; }
    // By the name of a row's key or of its stored key; for dictionaries and
    // validation, which go by name.
    const AttributeRow *row(const QString &name) const { return m_byName.value(name); }

    // The stored keys of the copied rows: the dictionary form's keys.
    QStringList copyKeys() const;
    // The stored keys of the appearance rows.
    QStringList appearanceKeys() const;
    // The keys of the observable rows, as their users name them.
    QStringList observableKeys() const;

    // The first stored key of the rows with `use` whose value in `values`
    // (a dictionary form's) is not of the row's kind; empty when all fit.
    // For outside input that must be taken whole or not at all.
    QString firstUnfitKey(const QVariantMap &values, AttributeUse use) const;

    // Everything the rows get wrong about `entity` of the model description:
    // keys it lacks, types that do not fit, a key declared twice, a stored
    // attribute of it that no row declares.
    QStringList problemsWith(const EntityDescription &entity) const;

    // The table registered for the entity's class, or for its nearest
    // ancestor's; an empty table when none was.
    static const AttributeTable &forEntity(const EntityDescription *entity);
    static void registerForEntity(const QString &entityName, const AttributeTable &table);

private:
    friend class AttributeRow;
    void add(const AttributeRow *row);

    QList<const AttributeRow *> m_rows;
    QHash<QString, const AttributeRow *> m_byName;
    QStringList m_repeatedNames;
};
