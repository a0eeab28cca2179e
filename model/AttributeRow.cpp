#include "model/AttributeRow.h"

#include "model/AttributeTable.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/StoreValueCodec.h"
#include "platform/values/VariantKinds.h"

AttributeRow::AttributeRow(AttributeTable *table, const AttributeKey &key, const AttributeKey &storedKey,
                           const char *undoActionName, AttributeUse use, std::optional<CopyKeyKind> copyKind)
    : m_key(key)
    , m_storedKey(storedKey)
    , m_undoActionName(undoActionName)
    , m_use(use)
    , m_copyKind(copyKind)
{
    table->add(this);
}

QString AttributeRow::attributeProblem(const EntityDescription &entity, const QString &name,
                                       bool (*holdsType)(AttributeType), Storage storage)
{
    const AttributeDescription *attribute = entity.attribute(name);
    if (!attribute)
        return QStringLiteral("the model's %1 has no attribute \"%2\"").arg(entity.name(), name);
    if (holdsType && !holdsType(attribute->type))
        return QStringLiteral("%1.%2 is of type %3 in the model, which the row's value cannot hold")
            .arg(entity.name(), name, StoreValueCodec::typeName(attribute->type));
    if (storage == Storage::Stored && attribute->transient)
        return QStringLiteral("%1.%2 is transient in the model, but the row stores it").arg(entity.name(), name);
    if (storage == Storage::Transient && !attribute->transient)
        return QStringLiteral("%1.%2 is stored in the model, but the row computes it").arg(entity.name(), name);
    return {};
}

bool AttributeRow::acceptBoundValue(std::optional<CopyKeyKind> kind, QMetaType type, QVariant &value)
{
    if (kind)
        return acceptCopyValue(*kind, value);
    if (isNullVariant(value)) {
        value = QVariant();
        return true;
    }
    if (type == QMetaType::fromType<QVariant>())
        return true;
    return value.metaType() == type || value.convert(type);
}
