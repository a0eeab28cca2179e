/*
 * Picks the reader for a file by its content and hands the pictures it finds to
 * LegacyPictureSaving. A library folder is made only once there is at least one picture, so a file
 * without pictures leaves no empty folder behind.
 */
#include "exchange/legacy/LegacyPictureCopying.h"

#include "exchange/legacy/LegacyPictureSaving.h"
#include "exchange/legacy/readers/ClassicIcons.h"
#include "exchange/legacy/readers/OV4File.h"
#include "exchange/legacy/readers/OV4HunkFile.h"

bool LegacyPictureCopying::pathIsOV4File(const QString &path)
{
    return OV4HunkFile::isOV4File(path);
}

std::optional<QList<LegacyPicture>> LegacyPictureCopying::picturesOfFile(const QString &path)
{
    if (pathIsOV4File(path)) {
        const std::optional<OV4File> file = OV4File::openFileWithPath(path);
        // A document that opens but holds no pictures gives an empty list, while one that cannot
        // be opened gives none.
        return file ? std::optional<QList<LegacyPicture>>(file->images()) : std::nullopt;
    }
    return ClassicIcons::carbonIconResourcesAsImagesAtPath(path);
}

bool LegacyPictureCopying::copyImagesFromOV4FileOrClassicResourceFile(const QString &path)
{
    const std::optional<QList<LegacyPicture>> pictures = picturesOfFile(path);
    if (!pictures || pictures->isEmpty())
        return false;
    const std::optional<QString> folder = LegacyPictureSaving::createFolderPathForImageSourceFileName(
        LegacyPictureNames(path).sourceName(), PictureFolderKind::Library);
    if (!folder)
        return false;
    // Pictures kept in the old format count as saved here; only a name in notSaved makes the
    // answer false.
    return LegacyPictureSaving::savePictures(*pictures, folder).notSaved.isEmpty();
}
