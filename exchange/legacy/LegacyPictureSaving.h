#pragma once

#include "exchange/legacy/readers/LegacyPicture.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A picture of an old file written to a picture file.
struct SavedLegacyPicture
{
    LegacyPicture picture;
    QString path;
};

// Asked before each item of a long task with the number done so far and the
// number in all; false stops the task there.
using LegacyProgress = std::function<bool(int done, int total)>;

// What saving the pictures of one file did.
struct SavedLegacyPictures
{
    QList<SavedLegacyPicture> saved;
    // Names of pictures that could not be decoded, saved in the old format.
    QStringList keptInOldFormat;
    // Names of pictures that could not be written.
    QStringList notSaved;
    bool cancelled = false;
};

enum class PictureFolderKind {
    // The run's temporary picture folder: the pictures only go into the document.
    Temporary,
    // The user's picture library, where the picture browser finds them.
    Library,
};

// Saving the pictures of old files. Names come from the files, so each is
// reduced to one safe file-name component, and every file and folder is
// created new, never written over: the name is claimed by the creation
// itself (a folder made, a file opened only if new), not tested for first.
class LegacyPictureSaving
{
public:
    // A new folder "name", or "name 2", "name 3", ... in the temporary or
    // library folder; none when it cannot be made.
    static std::optional<QString> createFolderPathForImageSourceFileName(const QString &name, PictureFolderKind kind);
    // The same in any folder.
    static std::optional<QString> createUniqueFolder(const QString &base, const QString &name);

    // Writes the picture as TIFF, or as its old picture data (512 zero bytes,
    // then the data) when it could not be decoded or TIFF cannot be written;
    // "name.tiff", else "name 2.tiff", ... None when nothing could be written.
    static std::optional<SavedLegacyPicture> saveImportedImageDictToUserOrvanePictureFolder(
        const LegacyPicture &picture, const QString &folder);

    // Saves each picture into `folder` (none: the folder could not be made,
    // and nothing is saved).
    static SavedLegacyPictures savePictures(const QList<LegacyPicture> &pictures, const std::optional<QString> &folder,
                                            const LegacyProgress &progress = {});

    // Writes `bytes` to a new file "name.extension", or "name n.extension"
    // with the first n from 2 whose file does not exist yet. The name is
    // made safe; the writing is atomic. None on failure, which leaves no file.
    static std::optional<QString> writeNewFile(const QString &folder, const QString &name, const QString &extension,
                                               const QByteArray &bytes);

    // The name a picture is saved under, before it is made unique.
    static QString safePictureName(const QString &name);
};
