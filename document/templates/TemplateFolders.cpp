#include "document/templates/TemplateFolders.h"

#include "platform/files/ProgramData.h"
#include "platform/files/UserData.h"

#include <QDir>
#include <QStandardPaths>

QString TemplateFolders::userFolder()
{
    return UserData::path(QStringLiteral("Templates"));
}

QStringList TemplateFolders::sharedFolders()
{
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (data != user)
            folders << QDir(data).filePath(QStringLiteral("orvane/Templates"));
    }
    // The program's own templates beside it, when the data folders do not
    // name that place (a program installed elsewhere, or run where it was built).
    const QString own = ProgramData::path(QStringLiteral("Templates"));
    if (!own.isEmpty() && !folders.contains(own))
        folders << own;
    return folders;
}
