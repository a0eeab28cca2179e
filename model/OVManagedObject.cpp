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
