/*
 * Joins a relative path onto the program's folder in the generic data location, creating nothing
 * on disk.
 */
#include "platform/files/UserData.h"

#include <QDir>
#include <QStandardPaths>

QString UserData::path(const QString &relative)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Orvane/") + relative);
}
