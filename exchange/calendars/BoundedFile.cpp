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
    // Asked for at the size the file claims, one byte more telling that it
    // grew (or claims none, as a device may): a buffer of the largest size
    // would be fresh memory each time, of which every page read costs.
    QByteArray bytes = file.read(file.size() + 1);
    if (bytes.size() > file.size())
        bytes += file.read(largest + 1 - bytes.size());
    if (bytes.size() > largest)
        return tooLarge;
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return bytes;
}
