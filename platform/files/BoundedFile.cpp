#include "platform/files/BoundedFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder, not a file");
    if (S_ISLNK(mode))
        return QStringLiteral("a link, which is not followed");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket, not a regular file");
    return QStringLiteral("a device, not a regular file");
}

// Read between two looks at the stop request: a moment of a slow disk.
constexpr qint64 PieceSize = qint64(4) << 20;

bool stopped(const std::atomic_bool *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString BoundedFile::tooLarge(qint64 largest)
{
    return QStringLiteral("larger than %1 MiB").arg(largest / (1024 * 1024));
}

std::variant<std::unique_ptr<QFile>, QString> BoundedFile::open(const QString &path, qint64 largest, Links links)
{
    // The program's own compiled-in data (":/holidays/..."), read as ever.
    if (path.startsWith(u':')) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            return file->errorString();
        if (file->size() > largest)
            return tooLarge(largest);
        return file;
    }
    return openEntry(AT_FDCWD, path, largest, links);
}

std::variant<std::unique_ptr<QFile>, QString> BoundedFile::openIn(int folder, const QString &name, qint64 largest)
{
    return openEntry(folder, name, largest, Links::Refused);
}

std::variant<std::unique_ptr<QFile>, QString> BoundedFile::openEntry(int folder, const QString &name, qint64 largest,
                                                                     Links links)
{
    const QByteArray encoded = QFile::encodeName(name);
    // Looked at first so that a device is never opened (opening some does
    // something); looked at again once open, as the name may have changed
    // hands in between.
    struct stat status {};
    if (::fstatat(folder, encoded.constData(), &status, links == Links::Refused ? AT_SYMLINK_NOFOLLOW : 0) != 0)
        return systemReason(errno);
    if (!S_ISREG(status.st_mode))
        return notRegular(status.st_mode);
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refused ? O_NOFOLLOW : 0);
    const int fd = ::openat(folder, encoded.constData(), flags);
    if (fd < 0)
        return errno == ELOOP ? notRegular(S_IFLNK) : systemReason(errno);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const QString refusal = notRegular(status.st_mode);
        ::close(fd);
        return refusal;
    }
    if (status.st_size > largest) {
        ::close(fd);
        return tooLarge(largest);
    }
    // Named as given, so that a reader can tell a picture's format by its suffix.
    auto file = std::make_unique<QFile>(name);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file->errorString();
    }
    return file;
}

FileStamp BoundedFile::stampOf(const QFile &file)
{
    struct stat status {};
    return ::fstat(file.handle(), &status) == 0 ? FileStamp::of(status) : FileStamp();
}

std::variant<QByteArray, QString> BoundedFile::read(const QString &path, qint64 largest, Links links,
                                                    const std::atomic_bool *stop)
{
    std::variant<std::unique_ptr<QFile>, QString> opened = open(path, largest, links);
    if (QString *refusal = std::get_if<QString>(&opened))
        return *refusal;
    QFile &file = *std::get<std::unique_ptr<QFile>>(opened);
    QByteArray bytes = readAtMost(file, largest, stop);
    if (stopped(stop))
        return QStringLiteral("stopped");
    // A file that grew while it was read.
    if (bytes.size() > largest)
        return tooLarge(largest);
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return bytes;
}

QByteArray BoundedFile::readAtMost(QFile &file, qint64 largest, const std::atomic_bool *stop)
{
    // Asked for at the size the file claims, one byte more telling that it
    // grew (or claims none, as a kernel's own files do): a buffer of the
    // largest size would be fresh memory each time, of which every page read
    // costs, and once freed would leave a hole in the heap that later work
    // fills.
    const qint64 claimed = std::clamp(file.size() - file.pos(), qint64(0), largest);
    QByteArray bytes(qsizetype(claimed + 1), Qt::Uninitialized);
    // In pieces, so that a slow disk does not hold a Cancel.
    qint64 held = 0;
    while (held < bytes.size() && !stopped(stop)) {
        const qint64 got = file.read(bytes.data() + held, std::min(bytes.size() - held, PieceSize));
        if (got <= 0)
            break;
        held += got;
    }
    bytes.truncate(qsizetype(held));
    if (held > claimed && !stopped(stop))
        bytes += file.read(largest + 1 - bytes.size());
    return bytes;
}
