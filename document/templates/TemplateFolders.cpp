#include "document/templates/TemplateFolders.h"

#include <QDir>
#include <QStandardPaths>

QString TemplateFolders::userFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Orvane/Templates"));
}

QStringList TemplateFolders::sharedFolders()
{
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (data != user)
            folders << QDir(data).filePath(QStringLiteral("orvane/Templates"));
    }
    return folders;
}
