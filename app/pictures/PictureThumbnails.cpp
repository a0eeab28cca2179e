/*
 * Finds picture files below given folders and decodes them to small images, both within fixed
 * limits. picturesIn() walks each folder level by level and returns paths; thumbnail() turns one
 * path into an image.
 */
#include "app/pictures/PictureThumbnails.h"

#include "platform/files/PictureFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <deque>
#include <utility>

namespace {

// The suffixes are in lower case, so callers must lower theirs before looking them up.
const QSet<QString> &pictureSuffixes()
{
    static const QSet<QString> suffixes{QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("gif"),  QStringLiteral("bmp"), QStringLiteral("tif"),
                                        QStringLiteral("tiff"), QStringLiteral("webp")};
    return suffixes;
}

} // namespace

QStringList PictureThumbnails::picturesIn(const QStringList &folders, const std::atomic_bool *stop)
{
    QStringList pictures;
    // Shared by all folders, so a picture reached through two overlapping folders is listed once.
    // Its size also serves as the total held against MaxPictures.
    QSet<QString> seen;
    int looked = 0;
    // The entry count starts again for each folder, the picture count does not. Relaxed loading is
    // enough, as the flag guards no other data.
    const auto goesOn = [&] {
        return looked < MaxEntries && seen.size() < MaxPictures && !(stop && stop->load(std::memory_order_relaxed));
    };
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        looked = 0;
        // Level by level, so that what the bounds leave out lies deepest.
        std::deque<std::pair<QString, int>> waiting{{folder, 0}};
        QStringList found;
        while (!waiting.empty() && goesOn()) {
            const auto [path, depth] = waiting.front();
            waiting.pop_front();
            QDirIterator entries(path, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
            while (entries.hasNext() && goesOn()) {
                ++looked;
                const QFileInfo info(entries.nextFileInfo());
                if (info.isDir()) {
                    // The given folder is depth 0. With a MaxDepth of 4, depths 0 to 3 are read,
                    // and a folder found at depth 3 is not queued.
                    if (depth + 1 < MaxDepth)
                        waiting.emplace_back(info.filePath(), depth + 1);
                    continue;
                }
                if (!pictureSuffixes().contains(info.suffix().toLower()))
                    continue;
                const QString canonical = info.canonicalFilePath();
                if (!seen.contains(canonical)) {
                    seen.insert(canonical);
                    found << info.filePath();
                }
            }
        }
        // Sorted folder by folder, so the first folder's pictures stay ahead of the next one's.
        found.sort();
        pictures << found;
    }
    return pictures;
}

QImage PictureThumbnails::thumbnail(const QString &path)
{
    PictureFile picture(path, MaxFileBytes);
    QImageReader &reader = picture.reader();
    const QSize size = reader.size();
    // Asking the reader for the small size can spare a full decode. A picture of 4000 by 10 would
    // scale to 96 by 0, so each side is kept at 1 or more.
    if (size.isValid())
        reader.setScaledSize(size.scaled(QSize(Extent, Extent), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Reached when the reader could not tell the size beforehand and so returned the picture
    // unscaled.
    if (image.width() > Extent || image.height() > Extent)
        image = image.scaled(Extent, Extent, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
