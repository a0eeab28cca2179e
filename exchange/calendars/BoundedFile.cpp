#include "exchange/calendars/BoundedFile.h"

#include <QFile>

std::variant<QByteArray, QString> BoundedFile::read(const QString &path, qint64 largest)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QString tooLarge = QStringLiteral("larger than %1 MiB").arg(largest / (1024 * 1024));
    if (file.size() > largest)
        return tooLarge;
    QByteArray bytes = file.read(largest + 1);
    if (bytes.size() > largest)
        return tooLarge;
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return bytes;
}
