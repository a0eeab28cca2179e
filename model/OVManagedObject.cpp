#include "model/OVManagedObject.h"

#include "model/AttributeRow.h"
#include "model/AttributeTable.h"
#include "model/ModelLog.h"
#include "platform/store/ManagedObjectContext.h"

bool OVManagedObject::customUndoNameRegSuppressed() const
{
    return isUndoingOrRedoing() || m_suppressCustomUndoNameReg.isRaised();
}

bool OVManagedObject::isUndoingOrRedoing() const
{
    const UndoManager *manager = managedObjectContext() ? managedObjectContext()->undoManager() : nullptr;
    return manager && (manager->isUndoing() || manager->isRedoing());
}

const AttributeTable &OVManagedObject::attributeTable() const
{
    return AttributeTable::forEntity(entity());
}

bool OVManagedObject::validateValueForKey(QVariant &value, const QString &key)
{
    const AttributeRow *row = attributeTable().row(key);
    if (row && row->is(AttributeUse::DefaultWhenNull) && !value.isValid())
        value = defaultAttributeValueForKey(row->storedKey());
    return ManagedObject::validateValueForKey(value, key);
}

namespace {

// By the key its users name it, not its stored key.
const AttributeRow *boundRow(const OVManagedObject &object, const QString &key)
{
    const AttributeRow *row = object.attributeTable().row(key);
    return row && row->name() == key ? row : nullptr;
}

} // namespace

QVariant OVManagedObject::valueForKey(const QString &key) const
{
    // Stored attributes, which sorting reads by the thousand, go straight on.
    const AttributeDescription *attribute = entity() ? entity()->attribute(key) : nullptr;
    if (attribute && attribute->cacheOfName.isEmpty())
        return ManagedObject::valueForKey(key);
    if (const AttributeRow *row = boundRow(*this, key)) {
        if (std::optional<QVariant> decoded = row->decodedValue(*this))
            return *decoded;
    }
    return ManagedObject::valueForKey(key);
}

bool OVManagedObject::hasKey(const QString &key) const
{
    return boundRow(*this, key) || ManagedObject::hasKey(key);
}

bool OVManagedObject::setBoundValue(const QVariant &value, const QString &key)
{
    if (const AttributeRow *row = boundRow(*this, key))
        return row->setBoundValue(*this, value);
    return ManagedObject::setBoundValue(value, key);
}

QVariantMap OVManagedObject::storedValues(AttributeUse use) const
{
    QVariantMap values;
    for (const AttributeRow *row : attributeTable().rows()) {
        if (row->is(use))
            values.insert(row->storedKey().name(), primitiveValueForKey(row->storedKey()));
    }
    return values;
}

void OVManagedObject::takeDictionaryValues(const QVariantMap &values, AttributeUse use)
{
    for (const AttributeRow *row : attributeTable().rows()) {
        if (!row->is(use))
            continue;
        const QString &key = row->storedKey().name();
        const auto found = values.constFind(key);
        if (found == values.constEnd())
            continue;
        QVariant value = *found;
        const std::optional<CopyKeyKind> kind = row->copyKind();
        if (!kind || !acceptCopyValue(*kind, value) || !validateValueForKey(value, key)) {
            qCWarning(modelLog, "%s::setFromDictionaryRepresentation: a %s for \"%s\" skipped",
                      qPrintable(entity()->name()), found->isValid() ? found->typeName() : "null", qPrintable(key));
            continue;
        }
        row->applyCopiedValue(*this, value);
    }
}
