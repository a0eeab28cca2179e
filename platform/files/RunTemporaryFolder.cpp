/*
 * Keeps one temporary folder for the whole run and, inside it, a folder for pictures that is made
 * on request.
 */
#include "platform/files/RunTemporaryFolder.h"

#include "platform/PlatformLog.h"
#include "platform/files/OwnedTemporaryFolder.h"

#include <QDir>
#include <QUuid>

QString RunTemporaryFolder::path()
{
    // Made once, on the first call, even with several threads calling; a failure is kept too, so
    // later calls return null as well.
    static const OwnedTemporaryFolder folder(
        QStringLiteral("Orvane-%1-XXXXXX").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    if (!folder.isValid()) {
        qCWarning(platformLog, "RunTemporaryFolder::path: %s", qPrintable(folder.errorString()));
        return {};
    }
    return folder.path();
}

QString RunTemporaryFolder::tempPicturePath(CreateIfMissing create)
{
    const QString root = path();
    if (root.isEmpty())
        return {};
    const QString pictures = QDir(root).filePath(QStringLiteral("Pictures"));
    if (QFileInfo(pictures).isDir())
        return pictures;
    if (create == CreateIfMissing::Yes && QDir(root).mkdir(pictures))
        return pictures;
    return {};
}
