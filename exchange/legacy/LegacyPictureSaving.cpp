/*
 * Writes pictures from old files to disk under names that are made safe and then numbered until
 * one is free. Folders and files follow the same pattern: try to create the name, go on to the
 * next number if it is taken, and give up at once if creation failed for another reason. Saving a
 * list goes picture by picture, so one that fails is noted by name and the rest still get their
 * turn.
 */
#include "exchange/legacy/LegacyPictureSaving.h"

#include "exchange/legacy/readers/PictDecoder.h"
#include "graphics/ImageEncoding.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/files/SafeFileName.h"
#include "platform/files/UserPictureLibrary.h"
#include "platform/strings/LocalizedString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Past this many names taken, something other than taken names is wrong.
constexpr int MaximumNameTries = 10000;

QString numberedName(const QString &name, int number)
{
    return number == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(number);
}

// A name in use, also by a link that leads nowhere.
bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool writeInto(const QString &path, const QByteArray &bytes)
{
    // Over the empty file just claimed, so a failed write leaves no half file.
    QSaveFile file(path);
    // A short write counts as a failure, and commit is reached only when all bytes were taken.
    // Without the commit QSaveFile discards its temporary file and leaves the target as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

// An empty name is replaced before the cleaning, and the same localized fallback is handed to the
// cleaning itself.
QString LegacyPictureSaving::safePictureName(const QString &name)
{
    const QString fallback = ovString(QStringLiteral("ImportedImageName"));
    return safeFileNameComponent(name.isEmpty() ? fallback : name, fallback);
}

std::optional<QString> LegacyPictureSaving::createFolderPathForImageSourceFileName(const QString &name,
                                                                                   PictureFolderKind kind)
{
    return createUniqueFolder(kind == PictureFolderKind::Temporary
                                  ? RunTemporaryFolder::tempPicturePath(CreateIfMissing::Yes)
                                  : userOrvanePicturesPath(CreateIfMissing::Yes),
                              name);
}

std::optional<QString> LegacyPictureSaving::createUniqueFolder(const QString &base, const QString &name)
{
    // No base (the picture folder could not be made) is no folder, not the
    // current one.
    if (base.isEmpty())
        return std::nullopt;
    const QString safeName = safePictureName(name);
    const QDir baseFolder(base);
    for (int number = 1; number <= MaximumNameTries; ++number) {
        // Made by its name inside the base: a path would be taken from the
        // base again where the base is relative.
        const QString name = numberedName(safeName, number);
        const QString candidate = baseFolder.filePath(name);
        // mkdir fails for a name that exists, so success means this call made the folder. With
        // "Trip" and "Trip 2" already there, the third round makes "Trip 3".
        if (baseFolder.mkdir(name))
            return candidate;
        // The name is free and still could not be made, for example for want of write permission.
        // Higher numbers would fail the same way, so the search ends here.
        if (!isTaken(candidate))
            return std::nullopt;
    }
    return std::nullopt;
}

SavedLegacyPictures LegacyPictureSaving::savePictures(const QList<LegacyPicture> &pictures,
                                                      const std::optional<QString> &folder,
                                                      const LegacyProgress &progress)
{
    SavedLegacyPictures result;
    for (int i = 0; i < pictures.size(); ++i) {
        // Asked before the picture is written, with the number already handled: for three pictures
        // it hears 0, 1 and 2 of 3. Stopping keeps the files written so far, and they stay listed
        // in the result.
        if (progress && !progress(i, int(pictures.size()))) {
            result.cancelled = true;
            break;
        }
        const LegacyPicture &picture = pictures.at(i);
        // Without a folder each picture takes the failure path, so the caller gets all their names
        // in notSaved instead of an empty result that looks like success.
        const std::optional<SavedLegacyPicture> saved =
            folder ? saveImportedImageDictToUserOrvanePictureFolder(picture, *folder) : std::nullopt;
        if (!saved) {
            result.notSaved.append(picture.resourceName);
            continue;
        }
        if (!picture.isDecoded())
            result.keptInOldFormat.append(picture.resourceName);
        result.saved.append(*saved);
    }
    return result;
}

std::optional<QString> LegacyPictureSaving::writeNewFile(const QString &folder, const QString &name,
                                                         const QString &extension, const QByteArray &bytes)
{
    const QString safeName = safePictureName(name);
    const QDir directory(folder);
    for (int number = 1; number <= MaximumNameTries; ++number) {
        // The extension is part of the name that must be free, so "Icon.pict" does not push a new
        // "Icon.tiff" to number 2.
        const QString path = directory.filePath(numberedName(safeName, number) + u'.' + extension);
        QFile claim(path);
        // NewOnly makes the check and the creation a single step: a file made by another program
        // in between makes the open fail instead of being overwritten.
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (isTaken(path))
                continue;
            return std::nullopt;
        }
        // The claim has to be closed before writeInto replaces the file, because on Windows a file
        // that is still open cannot be replaced.
        claim.close();
        if (writeInto(path, bytes))
            return path;
        // Takes away the empty claimed file, which would otherwise stay behind as a picture
        // without content and keep the name in use.
        QFile::remove(path);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SavedLegacyPicture> LegacyPictureSaving::saveImportedImageDictToUserOrvanePictureFolder(
    const LegacyPicture &picture, const QString &folder)
{
    QByteArray bytes;
    QString extension;
    if (picture.isDecoded()) {
        bytes = encodedImage(picture.image, "tiff");
        extension = QStringLiteral("tiff");
    }
    // Reached with empty bytes in two cases: the picture was not decoded, or encoding it as TIFF
    // gave nothing. The old data serves both; a picture that has none ends at the next test.
    if (bytes.isEmpty() && !picture.pictData.isEmpty()) {
        bytes = QByteArray(PictDecoder::FileHeaderSize, '\0') + picture.pictData;
        extension = QStringLiteral("pict");
    }
    if (bytes.isEmpty())
        return std::nullopt;
    const std::optional<QString> path = writeNewFile(folder, picture.resourceName, extension, bytes);
    if (!path)
        return std::nullopt;
    return SavedLegacyPicture{picture, *path};
}
