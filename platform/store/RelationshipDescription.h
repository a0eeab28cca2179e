#pragma once

#include <QString>

class EntityDescription;

enum class DeleteRule {
    Nullify,
    Cascade,
    // Deleting an object refuses while this relationship holds anything.
    Deny,
};

// One relationship of an entity. Every relationship has an inverse, so the
// store can keep both sides in step and undo can restore either side.
struct RelationshipDescription
{
    QString name;
    QString destinationName;
    QString inverseName;
    const EntityDescription *destination = nullptr;
    const RelationshipDescription *inverse = nullptr;
    bool toMany = false;
    DeleteRule deleteRule = DeleteRule::Nullify;
    // Index among the to-one or among the to-many relationships of the entity.
    int slot = -1;
};
