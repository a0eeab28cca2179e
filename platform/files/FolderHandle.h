#pragma once

#include "platform/files/BoundedFile.h"
#include "platform/files/FileStamp.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QFile;

// A folder held open by its descriptor. What is looked at, read, written,
// renamed and removed in it is named relative to the folder, never by a
// path, and no link in it is followed: a folder of the tree swapped for a
// link meanwhile (by anyone who can write where a document package lies)
// cannot lead an operation anywhere else. Moved or renamed whole, the
// folder is still the one held.
//
// Each call is one or a few system calls on the descriptor: safe from any
// thread. Shared by what reads its files later (a picture decoded when
// first drawn), so it is handed around as a shared pointer.
class FolderHandle
{
public:
    enum class Kind { File, Folder, Link, Pipe, Socket, Device };
    struct Entry
    {
        QString name;
        Kind kind;
    };
    using Opened = std::variant<std::shared_ptr<const FolderHandle>, QString>;

    // The folder at `path`, a path of the user's (links on the way to it
    // are theirs); unless `links` says so, the folder itself must not be a
    // link. A refusal is the system's reason, or what it is instead.
    static Opened open(const QString &path, BoundedFile::Links links = BoundedFile::Links::Refused);
    ~FolderHandle();
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;

    int descriptor() const { return m_descriptor; }
    // The folder's own stamp, to tell whether a name still leads to it.
    FileStamp stamp() const;

    // The folder `name` in this one, itself a folder, not a link.
    Opened folder(const QString &name) const;
    // The same, made when missing (with the mode a new folder takes);
    // whatever else stands in its place (a link that may lead anywhere) is
    // removed first, never followed.
    Opened madeFolder(const QString &name) const;
    // Whether `name` is `folder` itself (not a link to it, nor a folder put in its place).
    bool leadsTo(const QString &name, const FolderHandle &folder) const;
    // What `name` is itself; nothing when there is nothing of that name.
    std::optional<Kind> kindOf(const QString &name) const;
    // The stamp of the regular file `name`; nothing for anything else.
    std::optional<FileStamp> stampOf(const QString &name) const;
    // Its entries, in the order the file system keeps them, at most `most`.
    std::vector<Entry> entries(qsizetype most) const;
    // The regular file `name` for reading, within `largest` bytes (the
    // rules of BoundedFile).
    std::variant<std::unique_ptr<QFile>, QString> openFile(const QString &name, qint64 largest) const;

    // Removes the entry `name` itself: a link, never what it leads to; a
    // folder with all it holds, to any depth.
    bool remove(const QString &name, QString *reason = nullptr) const;
    // Moves the entry `name` to `toName` in `to` (this folder or another of
    // the same file system), replacing what is there.
    bool rename(const QString &name, const FolderHandle &to, const QString &toName, QString *reason = nullptr) const;

private:
    explicit FolderHandle(int descriptor) : m_descriptor(descriptor) {}
    static Opened adopt(int descriptor, const QString &name);
    bool removeFolder(const QString &name, QString *reason) const;
    bool empty(QString *reason) const;

    int m_descriptor;
};
