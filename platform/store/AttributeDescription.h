#pragma once

#include <QString>
#include <QVariant>

enum class AttributeType {
    Bool,
    Int16,
    Int32,
    Int64,
    Float,
    Double,
    String,
    Date,
    Data,
    // Any value; only allowed for transient attributes (runtime caches).
    Variant,
};

// One attribute of an entity in the model description. `slot` is the index of
// its value in every object of the entity and of its sub-entities.
struct AttributeDescription
{
    QString name;
    AttributeType type = AttributeType::String;
    QVariant defaultValue;
    // A default changed since files first stored the attribute: store files
    // of a format before `defaultChangedInFormat` leave out `formerDefault`,
    // so what they leave out must read as that value (no value where the
    // attribute had no default).
    QVariant formerDefault;
    int defaultChangedInFormat = 0;
    bool transient = false;
    int slot = -1;
    // The transient attribute that keeps this one's decoded form (a colour of
    // archived colour data); it is cleared whenever this one is assigned.
    const AttributeDescription *decodedCache = nullptr;
    // Of the cache: the name of the attribute it decodes.
    QString cacheOfName;

    // What a store file of `format` means by leaving the attribute out.
    const QVariant &defaultInStoreFormat(int format) const
    {
        return format < defaultChangedInFormat ? formerDefault : defaultValue;
    }
};
