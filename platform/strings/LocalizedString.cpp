#include "platform/strings/LocalizedString.h"

#include "platform/PlatformLog.h"
#include "platform/strings/StringTable.h"

#include <QFile>
#include <QHash>
#include <QMutex>

namespace {

StringTable loadTable(const QString &name)
{
    QFile file(QStringLiteral(":/strings/%1.strings").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(platformLog) << "localizedString: no string table" << name;
        return {};
    }
    QString error;
    StringTable table = StringTable::fromData(file.readAll(), &error);
    if (!error.isEmpty())
        qCWarning(platformLog).noquote() << "localizedString: string table" << name << "is damaged at" << error;
    return table;
}

} // namespace

QString localizedString(const QString &key, const QString &table)
{
    static QMutex mutex;
    static QHash<QString, StringTable> tables;
    const QMutexLocker locker(&mutex);
    auto found = tables.constFind(table);
    if (found == tables.cend())
        found = tables.insert(table, loadTable(table));
    return found->value(key);
}
