/*
 * Finds the picture library below the desktop's pictures folder, making it only on request, and
 * answers a null string when there is none to give.
 */
#include "platform/files/UserPictureLibrary.h"

#include "platform/strings/LocalizedString.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString userOrvanePicturesPath(CreateIfMissing create)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        return {};
    const QString library = QDir(pictures).filePath(ovString(QStringLiteral("OrvaneImageLibrary")));
    if (QFileInfo(library).isDir())
        return library;
    // mkpath() also makes missing parents; it fails where a plain file holds the name.
    if (create == CreateIfMissing::Yes && QDir().mkpath(library))
        return library;
    return {};
}
