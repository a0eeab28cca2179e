#include "document/DefaultAppearanceSlots.h"

#include "document/DocumentLogging.h"
#include "document/DocumentSettings.h"
#include "platform/archive/Archive.h"
#include "platform/settings/UserSettings.h"

#include <QMutex>
#include <QSet>

namespace {

bool readsAsAppearance(const QByteArray &data)
{
    const std::optional<QVariant> decoded = Archive::decode(data);
    return decoded && decoded->typeId() == QMetaType::QVariantMap;
}

void warnOnce(const QString &key)
{
    static QMutex guard;
    static QSet<QString> warned;
    const QMutexLocker lock(&guard);
    if (!warned.contains(key)) {
        warned.insert(key);
        qCWarning(documentLog) << "DefaultAppearanceSlots::read: the stored default look" << key
                               << "does not read back; the next one is used";
    }
}

// The data when it reads back; none otherwise.
QByteArray usable(const QByteArray &data, const QString &key)
{
    if (data.isEmpty())
        return {};
    if (readsAsAppearance(data))
        return data;
    warnOnce(key);
    return {};
}

} // namespace

QByteArray DefaultAppearanceSlots::read(const DocumentSettings &document, const UserSettings &user, const QString &key)
{
    const QVariant own = document.value(key);
    if (own.typeId() == QMetaType::QByteArray) {
        if (QByteArray data = usable(own.toByteArray(), key); !data.isEmpty())
            return data;
    } else if (own.isValid()) {
        warnOnce(key);
    }
    return usable(user.dataForKey(key), key);
}

void DefaultAppearanceSlots::write(DocumentSettings &document, UserSettings &user, const QString &key,
                                   const QByteArray &data, AppearanceDefaultScope scope)
{
    if (!data.isEmpty()) {
        if (scope == AppearanceDefaultScope::DocumentAndUser)
            user.setObject(data, key);
        document.setValue(key, data);
        return;
    }
    if (scope == AppearanceDefaultScope::DocumentAndUser)
        user.removeObjectForKey(key);
    const QByteArray inForce = user.dataForKey(key);
    if (inForce.isEmpty())
        document.removeValue(key);
    else
        document.setValue(key, inForce);
}
