#include "platform/strings/LocalizedString.h"

#include "platform/strings/StringTable.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

namespace {

Q_LOGGING_CATEGORY(stringsLog, "orvane.strings")

StringTable loadTable(const QString &name)
{
    QFile file(QStringLiteral(":/strings/%1.strings").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(stringsLog) << "localizedString: no string table" << name;
        return {};
    }
    QString error;
    StringTable table = StringTable::fromData(file.readAll(), &error);
    if (!error.isEmpty())
        qCWarning(stringsLog).noquote() << "localizedString: string table" << name << "is damaged at" << error;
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
