/*
 * Finds the program's data by its place relative to the executable, checking on each call that it
 * exists.
 */
#include "platform/files/ProgramData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgramData::folder()
{
    // cleanPath() folds the ".." as text, without asking the file system.
    const QString data = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orvane"));
    return QFileInfo(data).isDir() ? data : QString();
}

QString ProgramData::path(const QString &relative)
{
    const QString root = folder();
    if (root.isEmpty())
        return {};
    const QString found = QDir(root).filePath(relative);
    return QFileInfo::exists(found) ? found : QString();
}
