#pragma once

#include "platform/files/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <variant>

class QFile;

// The one way a file from someone else is read: a document package's
// entries, and the files a user picks or drops. Only a regular file is
// taken, opened without waiting (a pipe or a device would hold the program,
// or never end), at most `largest` bytes long, and read no further than
// that whatever its size claimed. A refusal is a short text that follows
// the file's name and a colon in a message ("a link, which is not
// followed", "a pipe, not a regular file", "larger than 64 MiB"...).
class BoundedFile
{
public:
    enum class Links {
        // A file the user chose by a link: what it leads to is read.
        Followed,
        // A file from someone else: a link may lead anywhere, so it is
        // refused. (By a path, only the last component is looked at; a
        // package's entries are read through their folder held open,
        // FolderHandle, which no link on the way can redirect.)
        Refused,
    };

    static std::variant<std::unique_ptr<QFile>, QString> open(const QString &path, qint64 largest,
                                                              Links links = Links::Followed);
    // The entry `name` of the folder open as the descriptor `folder`, its
    // link refused: what a folder held open (FolderHandle) reads.
    static std::variant<std::unique_ptr<QFile>, QString> openIn(int folder, const QString &name, qint64 largest);
    // Given `stop`, the reading looks at it between pieces and gives up
    // ("stopped") once it is set.
    static std::variant<QByteArray, QString> read(const QString &path, qint64 largest, Links links = Links::Followed,
                                                  const std::atomic_bool *stop = nullptr);
    // The rest of an open file, at most `largest` + 1 bytes: more than
    // `largest` tells that it is larger. Stopped, part of it.
    static QByteArray readAtMost(QFile &file, qint64 largest, const std::atomic_bool *stop = nullptr);
    // The refusal of a file larger than `largest`.
    static QString tooLarge(qint64 largest);
    // The stamp of an open file; an empty one when it cannot be told.
    static FileStamp stampOf(const QFile &file);

private:
    static std::variant<std::unique_ptr<QFile>, QString> openEntry(int folder, const QString &name, qint64 largest,
                                                                   Links links);
};
