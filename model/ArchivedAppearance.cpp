#include "model/ArchivedAppearance.h"

#include "model/ModelLog.h"
#include "platform/archive/Archive.h"

QByteArray archivedAppearance(const QVariantMap &appearance)
{
    return Archive::encode(appearance).value_or(QByteArray());
}

std::optional<QVariantMap> appearanceFromData(const QByteArray &data, const char *owner)
{
    if (data.isEmpty())
        return std::nullopt;
    const std::optional<QVariant> appearance = Archive::decode(data);
    if (!appearance || appearance->typeId() != QMetaType::QVariantMap) {
        qCWarning(modelLog, "%s: a saved default look that does not read back; ignored", owner);
        return std::nullopt;
    }
    return appearance->toMap();
}
