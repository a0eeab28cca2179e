#pragma once

#include "exchange/legacy/readers/LegacyPicture.h"

#include <QList>
#include <QString>

#include <optional>

// Copying the pictures kept in old files into the user's picture library:
// an old document gives its pictures, any other file the icons and pictures
// of its classic resources.
class LegacyPictureCopying
{
public:
    // Old documents are told by their content.
    static bool pathIsOV4File(const QString &path);
    // The pictures of the file; none when it can be read as neither kind.
    static std::optional<QList<LegacyPicture>> picturesOfFile(const QString &path);
    // Saves them into a new folder named after the file in the picture
    // library. True when the file had pictures and every one was saved, so
    // a file whose pictures did not all arrive is never taken as done.
    static bool copyImagesFromOV4FileOrClassicResourceFile(const QString &path);
};
