#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Finding pictures and reading their thumbnails, bounded so that a folder
// of huge or damaged files cannot stall or exhaust the program. Safe on any
// thread.
class PictureThumbnails
{
public:
    static constexpr int Extent = 96;
    static constexpr int MaxPictures = 2000;
    static constexpr int MaxDepth = 4;
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    // The pictures below each folder, in order, at most MaxPictures in all;
    // links are not followed.
    static QStringList picturesIn(const QStringList &folders);
    // The picture scaled to fit Extent; null when it cannot be read.
    static QImage thumbnail(const QString &path);
};
