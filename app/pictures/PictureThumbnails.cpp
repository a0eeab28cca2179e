#include "app/pictures/PictureThumbnails.h"

#include "platform/files/PictureFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

namespace {

const QSet<QString> &pictureSuffixes()
{
    static const QSet<QString> suffixes{QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("gif"),  QStringLiteral("bmp"), QStringLiteral("tif"),
                                        QStringLiteral("tiff"), QStringLiteral("webp")};
    return suffixes;
}

int depthBelow(const QDir &root, const QString &path)
{
    return int(root.relativeFilePath(path).count(QLatin1Char('/')));
}

} // namespace

QStringList PictureThumbnails::picturesIn(const QStringList &folders)
{
    QStringList pictures;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QDir root(folder);
        QDirIterator entries(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList found;
        while (entries.hasNext() && pictures.size() + found.size() < MaxPictures) {
            const QFileInfo info(entries.nextFileInfo());
            if (info.isSymLink() || depthBelow(root, info.filePath()) >= MaxDepth
                || !pictureSuffixes().contains(info.suffix().toLower()))
                continue;
            const QString canonical = info.canonicalFilePath();
            if (!seen.contains(canonical)) {
                seen.insert(canonical);
                found << info.filePath();
            }
        }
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
    if (size.isValid())
        reader.setScaledSize(size.scaled(QSize(Extent, Extent), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.width() > Extent || image.height() > Extent)
        image = image.scaled(Extent, Extent, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
