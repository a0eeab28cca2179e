#include "platform/files/BoundedFile.h"

#include <QFile>

#include <algorithm>

std::variant<QByteArray, QString> BoundedFile::read(const QString &path, qint64 largest)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QString tooLarge = QStringLiteral("larger than %1 MiB").arg(largest / (1024 * 1024));
    if (file.size() > largest)
        return tooLarge;
    QByteArray bytes = readAtMost(file, largest);
    if (bytes.size() > largest)
        return tooLarge;
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return bytes;
}

QByteArray BoundedFile::readAtMost(QFile &file, qint64 largest)
{
    // Asked for at the size the file claims, one byte more telling that it
    // grew (or claims none, as a device may): a buffer of the largest size
    // would be fresh memory each time, of which every page read costs, and
    // once freed would leave a hole in the heap that later work fills.
    const qint64 claimed = std::clamp(file.size() - file.pos(), qint64(0), largest);
    QByteArray bytes = file.read(claimed + 1);
    if (bytes.size() > claimed)
        bytes += file.read(largest + 1 - bytes.size());
    return bytes;
}
