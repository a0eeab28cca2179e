#pragma once

#include <QtGlobal>

struct stat;

// What tells that a file is still the one read before: the same file (its
// device and inode) of the same size, not written since. A file replaced or
// changed in place has another stamp.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;

    static FileStamp of(const struct stat &status);
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};
