#include "document/PackageStaging.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString StagingPrefix = QStringLiteral(".orvane-save-");
// ".<package name>.replaced-<n>"
const QRegularExpression AsideName(QStringLiteral("^\\.(.+)\\.replaced-\\d+$"));

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The reason of the system call that failed last: read at once, before
// another call changes it.
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// An open descriptor of the folder, locked for this process alone; -1 when
// it cannot be opened or another process holds the lock.
int lockedFolder(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool removeItem(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

void removeReplaced(const QString &path)
{
    if (!removeItem(path))
        qCWarning(documentLog, "PackageStaging: could not remove the replaced %s", qPrintable(path));
}

// A name beside `path` that nothing uses yet, for moving `path` aside.
QString asideName(const QString &path)
{
    const QFileInfo info(path);
    for (int k = 1;; ++k) {
        const QString candidate = info.dir().filePath(QStringLiteral(".%1.replaced-%2").arg(info.fileName()).arg(k));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

bool exists(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

// Temporary folders are private to their owner; a package is a document
// like any other and takes the mode the user's umask gives a new folder,
// found by making one inside (reading the umask would change it for every
// thread).
void takeNewFolderMode(const QString &folder)
{
    const QByteArray probe = encoded(QDir(folder).filePath(QStringLiteral(".mode")));
    struct stat status {};
    const bool made = ::mkdir(probe.constData(), 0777) == 0;
    if (made && ::stat(probe.constData(), &status) == 0)
        ::chmod(encoded(folder).constData(), status.st_mode & 07777);
    if (made)
        ::rmdir(probe.constData());
}

} // namespace

PackageStaging::PackageStaging(const QString &packagePath)
    : m_packagePath(packagePath)
    , m_folder(QFileInfo(packagePath).dir().filePath(StagingPrefix + QStringLiteral("XXXXXX")))
{
    if (!m_folder.isValid()) {
        // Taken at once: the folder's own text reads errno when asked, by
        // when other calls may have changed it.
        m_errorString = systemReason();
        return;
    }
    m_lock = lockedFolder(m_folder.path());
    if (m_lock < 0) {
        m_errorString = systemReason();
        return;
    }
    takeNewFolderMode(m_folder.path());
}

PackageStaging::~PackageStaging()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

PackageStaging::Placing PackageStaging::putInPlace()
{
    const QString staged = m_folder.path();
    Placing placing = Placing::CannotPlace;
    if (!exists(QFileInfo(m_packagePath))) {
        if (::rename(encoded(staged).constData(), encoded(m_packagePath).constData()) == 0)
            placing = Placing::Placed;
    } else if (::renameat2(AT_FDCWD, encoded(staged).constData(), AT_FDCWD, encoded(m_packagePath).constData(),
                           RENAME_EXCHANGE)
               == 0) {
        // The staging name now holds the package it replaced.
        removeReplaced(staged);
        placing = Placing::Placed;
    } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        placing = replaceInTwoSteps(staged, m_packagePath);
    } else {
        placing = Placing::CannotReplace;
    }
    if (placing == Placing::Placed)
        m_folder.setAutoRemove(false);
    else
        m_errorString = systemReason();
    return placing;
}

PackageStaging::Placing PackageStaging::replaceInTwoSteps(const QString &staged, const QString &target)
{
    const QString aside = asideName(target);
    if (::rename(encoded(target).constData(), encoded(aside).constData()) != 0)
        return Placing::CannotReplace;
    if (::rename(encoded(staged).constData(), encoded(target).constData()) != 0) {
        const int reason = errno;
        ::rename(encoded(aside).constData(), encoded(target).constData());
        errno = reason;
        return Placing::CannotPlace;
    }
    removeReplaced(aside);
    return Placing::Placed;
}

void PackageStaging::clearLeftovers(const QString &folder)
{
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System
                                                    | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(StagingPrefix) && entry.isDir() && !entry.isSymLink()) {
            const int lock = lockedFolder(entry.filePath());
            if (lock < 0)
                continue; // a save is writing it
            if (!QDir(entry.filePath()).removeRecursively())
                qCWarning(documentLog, "PackageStaging: could not clear %s", qPrintable(entry.filePath()));
            ::close(lock);
            continue;
        }
        const QRegularExpressionMatch aside = AsideName.match(name);
        if (!aside.hasMatch() || QFileInfo(aside.captured(1)).suffix().compare(OrvanePackageExtension, Qt::CaseInsensitive) != 0)
            continue;
        const QString packagePath = dir.filePath(aside.captured(1));
        if (exists(QFileInfo(packagePath)))
            removeReplaced(entry.filePath());
        else if (!QDir().rename(entry.filePath(), packagePath))
            qCWarning(documentLog, "PackageStaging: could not put %s back", qPrintable(entry.filePath()));
    }
}
