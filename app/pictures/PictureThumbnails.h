#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>

// Finding pictures and reading their thumbnails, bounded so that a folder
// of huge or damaged files cannot stall or exhaust the program. Safe on any
// thread.
class PictureThumbnails
{
public:
    static constexpr int Extent = 96;
    static constexpr int MaxPictures = 2000;
    static constexpr int MaxDepth = 4;
    // Entries looked at below each folder, files and folders: a tree of a
    // quarter of a million empty folders is not walked to its end.
    static constexpr int MaxEntries = 10000;
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    // The pictures below each folder, nearest first, no deeper than
    // MaxDepth and of at most MaxEntries entries looked at, MaxPictures in
    // all, each folder's in order of their paths; links are not followed.
    // Ends early, with what it found, once `stop` is set.
    static QStringList picturesIn(const QStringList &folders, const std::atomic_bool *stop = nullptr);
    // The picture scaled to fit Extent; null when it cannot be read.
    static QImage thumbnail(const QString &path);
};
