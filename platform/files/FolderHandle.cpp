#include "platform/files/FolderHandle.h"

#include "platform/files/BoundedFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many entries one look at a folder takes while it is emptied: the
// folder is looked at again until nothing is left.
constexpr qsizetype EmptyingBatch = 4096;

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void tell(QString *reason, const QString &text)
{
    if (reason && reason->isEmpty())
        *reason = text;
}

// A name of one component: never a path, which the system would follow
// through every link on the way but the last.
bool isPlainName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

FolderHandle::Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FolderHandle::Kind::File;
    if (S_ISDIR(mode))
        return FolderHandle::Kind::Folder;
    if (S_ISLNK(mode))
        return FolderHandle::Kind::Link;
    if (S_ISFIFO(mode))
        return FolderHandle::Kind::Pipe;
    if (S_ISSOCK(mode))
        return FolderHandle::Kind::Socket;
    return FolderHandle::Kind::Device;
}

QString refusalOfKind(FolderHandle::Kind kind)
{
    switch (kind) {
    case FolderHandle::Kind::Link:
        return QStringLiteral("a link, which is not followed");
    case FolderHandle::Kind::File:
        return QStringLiteral("a file, not a folder");
    default:
        return QStringLiteral("not a folder");
    }
}

struct RawEntry
{
    QByteArray name;
    FolderHandle::Kind kind;
};

// The entries of the folder open as `folder`, read through a descriptor of
// its own so that two listings never share a position.
std::vector<RawEntry> rawEntries(int folder, qsizetype most)
{
    std::vector<RawEntry> listed;
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return listed;
    DIR *stream = ::fdopendir(own);
    if (!stream) {
        ::close(own);
        return listed;
    }
    while (qsizetype(listed.size()) < most) {
        const dirent *entry = ::readdir(stream);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // The kind the listing tells (DTTOIF makes it a mode), else the entry's own.
        struct stat status {};
        status.st_mode = DTTOIF(entry->d_type);
        if (entry->d_type == DT_UNKNOWN && ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        listed.push_back({name, kindOfMode(status.st_mode)});
    }
    ::closedir(stream);
    return listed;
}

// A folder being taken apart that its owner made read-only (an archive's
// folders often are) is made writable first: it is going anyway.
void makeWritable(int folder)
{
    struct stat status {};
    if (::fstat(folder, &status) == 0 && (status.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmod(folder, (status.st_mode & 07777) | S_IRWXU);
}

} // namespace

FolderHandle::~FolderHandle()
{
    ::close(m_descriptor);
}

FolderHandle::Opened FolderHandle::adopt(int descriptor, const QString &name)
{
    if (descriptor >= 0)
        return std::shared_ptr<const FolderHandle>(new FolderHandle(descriptor));
    const int error = errno;
    if (error == ELOOP)
        return refusalOfKind(Kind::Link);
    if (error == ENOTDIR)
        return QStringLiteral("%1 is not a folder").arg(name);
    return reasonOf(error);
}

FolderHandle::Opened FolderHandle::open(const QString &path, BoundedFile::Links links)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == BoundedFile::Links::Refused ? O_NOFOLLOW : 0);
    return adopt(::open(encoded.constData(), flags), path);
}

FileStamp FolderHandle::stamp() const
{
    struct stat status {};
    return ::fstat(m_descriptor, &status) == 0 ? FileStamp::of(status) : FileStamp();
}

FolderHandle::Opened FolderHandle::folder(const QString &name) const
{
    const QByteArray encoded = QFile::encodeName(name);
    if (!isPlainName(encoded))
        return QStringLiteral("not a name of one folder");
    const int descriptor = ::openat(m_descriptor, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOTDIR)
        if (const std::optional<Kind> kind = kindOf(name))
            return refusalOfKind(*kind);
    return adopt(descriptor, name);
}

FolderHandle::Opened FolderHandle::madeFolder(const QString &name) const
{
    const QByteArray encoded = QFile::encodeName(name);
    Opened opened = folder(name);
    // Another program may put something in its place between two steps:
    // a few rounds, then it is left alone.
    for (int round = 0; round < 3 && std::holds_alternative<QString>(opened); ++round) {
        const std::optional<Kind> kind = kindOf(name);
        if (kind == Kind::Folder)
            return opened; // a folder of its own that cannot be opened
        if (kind && ::unlinkat(m_descriptor, encoded.constData(), 0) != 0)
            return reasonOf(errno);
        if (::mkdirat(m_descriptor, encoded.constData(), 0777) != 0 && errno != EEXIST)
            return reasonOf(errno);
        opened = folder(name);
    }
    return opened;
}

bool FolderHandle::leadsTo(const QString &name, const FolderHandle &folder) const
{
    const QByteArray encoded = QFile::encodeName(name);
    struct stat named {};
    struct stat held {};
    return isPlainName(encoded) && ::fstatat(m_descriptor, encoded.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISDIR(named.st_mode) && ::fstat(folder.m_descriptor, &held) == 0 && named.st_dev == held.st_dev
           && named.st_ino == held.st_ino;
}

std::optional<FolderHandle::Kind> FolderHandle::kindOf(const QString &name) const
{
    const QByteArray encoded = QFile::encodeName(name);
    struct stat status {};
    if (!isPlainName(encoded) || ::fstatat(m_descriptor, encoded.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return kindOfMode(status.st_mode);
}

std::optional<FileStamp> FolderHandle::stampOf(const QString &name) const
{
    const QByteArray encoded = QFile::encodeName(name);
    struct stat status {};
    if (!isPlainName(encoded) || ::fstatat(m_descriptor, encoded.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp::of(status);
}

std::vector<FolderHandle::Entry> FolderHandle::entries(qsizetype most) const
{
    std::vector<Entry> listed;
    for (const RawEntry &raw : rawEntries(m_descriptor, most)) {
        const QString name = QFile::decodeName(raw.name);
        // A name that does not come back to its bytes could not be named again.
        if (QFile::encodeName(name) == raw.name)
            listed.push_back({name, raw.kind});
    }
    return listed;
}

std::variant<std::unique_ptr<QFile>, QString> FolderHandle::openFile(const QString &name, qint64 largest) const
{
    if (!isPlainName(QFile::encodeName(name)))
        return QStringLiteral("not a name of one file");
    return BoundedFile::openIn(m_descriptor, name, largest);
}

bool FolderHandle::remove(const QString &name, QString *reason) const
{
    const QByteArray encoded = QFile::encodeName(name);
    if (!isPlainName(encoded)) {
        tell(reason, QStringLiteral("not a name of one entry"));
        return false;
    }
    // Tried as a file first: a folder refuses, and is taken apart.
    if (::unlinkat(m_descriptor, encoded.constData(), 0) == 0 || errno == ENOENT)
        return true;
    const int error = errno;
    if (kindOf(name) == Kind::Folder)
        return removeFolder(name, reason);
    tell(reason, reasonOf(error));
    return false;
}

bool FolderHandle::rename(const QString &name, const FolderHandle &to, const QString &toName, QString *reason) const
{
    const QByteArray from = QFile::encodeName(name);
    const QByteArray target = QFile::encodeName(toName);
    if (!isPlainName(from) || !isPlainName(target)) {
        tell(reason, QStringLiteral("not a name of one entry"));
        return false;
    }
    if (::renameat(m_descriptor, from.constData(), to.m_descriptor, target.constData()) == 0)
        return true;
    tell(reason, reasonOf(errno));
    return false;
}

bool FolderHandle::removeFolder(const QString &name, QString *reason) const
{
    const Opened opened = folder(name);
    if (const QString *refusal = std::get_if<QString>(&opened)) {
        // No longer a folder (or never one that can be opened): the entry itself goes.
        if (kindOf(name) != Kind::Folder)
            return remove(name, reason);
        tell(reason, *refusal);
        return false;
    }
    if (!std::get<std::shared_ptr<const FolderHandle>>(opened)->empty(reason))
        return false;
    if (::unlinkat(m_descriptor, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0 || errno == ENOENT)
        return true;
    tell(reason, reasonOf(errno));
    return false;
}

// Files and links go where they are; a folder has what it holds moved up
// into this one, folders among it to be emptied in a later round, and then
// goes itself. So no path is ever made, a nesting deeper than any path can
// name comes apart like a flat one, and two descriptors are open at a time.
bool FolderHandle::empty(QString *reason) const
{
    makeWritable(m_descriptor);
    quint64 hoisted = 0;
    const auto hoist = [this, &hoisted](int from, const QByteArray &name) {
        for (;;) {
            const QByteArray target = ".removing-" + QByteArray::number(++hoisted);
            if (::renameat2(from, name.constData(), m_descriptor, target.constData(), RENAME_NOREPLACE) == 0)
                return true;
            // A file system that cannot refuse to replace: the name is
            // looked at first, in a folder nobody else writes to by now.
            struct stat status {};
            if (errno == EINVAL && ::fstatat(m_descriptor, target.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                return ::renameat(from, name.constData(), m_descriptor, target.constData()) == 0;
            if (errno != EEXIST && errno != EINVAL)
                return false;
        }
    };
    for (;;) {
        const std::vector<RawEntry> listed = rawEntries(m_descriptor, EmptyingBatch);
        if (listed.empty())
            return true;
        bool removedAny = false;
        for (const RawEntry &entry : listed) {
            const char *name = entry.name.constData();
            if (entry.kind != Kind::Folder) {
                removedAny |= ::unlinkat(m_descriptor, name, 0) == 0;
                continue;
            }
            const int inner = ::openat(m_descriptor, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner < 0) {
                // It stopped being a folder meanwhile.
                removedAny |= ::unlinkat(m_descriptor, name, 0) == 0;
                continue;
            }
            makeWritable(inner);
            for (bool movedAny = true; movedAny;) {
                movedAny = false;
                for (const RawEntry &held : rawEntries(inner, EmptyingBatch)) {
                    movedAny |= held.kind == Kind::Folder ? hoist(inner, held.name)
                                                          : ::unlinkat(inner, held.name.constData(), 0) == 0;
                }
            }
            ::close(inner);
            removedAny |= ::unlinkat(m_descriptor, name, AT_REMOVEDIR) == 0;
        }
        if (!removedAny) {
            tell(reason, reasonOf(errno));
            return false;
        }
    }
}
