#include "document/PackageStaging.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "platform/files/FolderHandle.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

const QString StagingPrefix = QStringLiteral(".orvane-save-");
// ".<package name>.replaced-<n>"
const QRegularExpression AsideName(QStringLiteral("^\\.(.+)\\.replaced-\\d+$"));

// The reason of the system call that failed last: read at once, before
// another call changes it.
QString lastSystemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder `name` of `parent`, locked for this process alone; null when
// it cannot be opened or another process holds the lock.
std::shared_ptr<const FolderHandle> lockedFolder(const FolderHandle &parent, const QString &name)
{
    FolderHandle::Opened opened = parent.folder(name);
    auto *held = std::get_if<std::shared_ptr<const FolderHandle>>(&opened);
    if (!held || ::flock((*held)->descriptor(), LOCK_EX | LOCK_NB) != 0)
        return {};
    return std::move(*held);
}

std::shared_ptr<const FolderHandle> folderAt(const QString &path, QString *refusal)
{
    // The folder the user saves into is theirs, as named (a link to it included).
    FolderHandle::Opened opened = FolderHandle::open(path, BoundedFile::Links::Followed);
    if (auto *held = std::get_if<std::shared_ptr<const FolderHandle>>(&opened))
        return std::move(*held);
    if (refusal)
        *refusal = std::get<QString>(opened);
    return {};
}

void removeReplaced(const FolderHandle &parent, const QString &name)
{
    QString reason;
    if (!parent.remove(name, &reason))
        qCWarning(documentLog, "PackageStaging: could not remove the replaced %s: %s", qPrintable(name),
                  qPrintable(reason));
}

// A name beside `target` that nothing uses yet, for moving it aside.
QString asideName(const FolderHandle &parent, const QString &target)
{
    for (int k = 1;; ++k) {
        const QString candidate = QStringLiteral(".%1.replaced-%2").arg(target).arg(k);
        if (!parent.kindOf(candidate))
            return candidate;
    }
}

int renameIn(const FolderHandle &parent, const QString &from, const QString &to, unsigned flags = 0)
{
    return ::renameat2(parent.descriptor(), QFile::encodeName(from).constData(), parent.descriptor(),
                       QFile::encodeName(to).constData(), flags);
}

} // namespace

PackageStaging::PackageStaging(const QString &packagePath) : m_packagePath(packagePath)
{
    m_parent = folderAt(QFileInfo(packagePath).path(), &m_errorString);
    if (!m_parent)
        return;
    // Made with the mode a new folder of the user's takes: a package is a
    // document like any other, which others may read where they may read
    // the folder.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = StagingPrefix + QString::number(QRandomGenerator::global()->generate64(), 36);
        if (::mkdirat(m_parent->descriptor(), QFile::encodeName(name).constData(), 0777) == 0) {
            m_name = name;
            break;
        }
        if (errno != EEXIST)
            break;
    }
    if (m_name.isEmpty()) {
        m_errorString = lastSystemReason();
        return;
    }
    m_folder = lockedFolder(*m_parent, m_name);
    if (!m_folder) {
        m_errorString = lastSystemReason();
        m_parent->remove(m_name);
    }
}

PackageStaging::~PackageStaging()
{
    if (m_folder && !m_placed)
        removeReplaced(*m_parent, m_name);
}

QString PackageStaging::path() const
{
    return m_name.isEmpty() ? QString() : QDir(QFileInfo(m_packagePath).path()).filePath(m_name);
}

PackageStaging::Placing PackageStaging::putInPlace()
{
    const QString target = QFileInfo(m_packagePath).fileName();
    Placing placing = Placing::CannotPlace;
    if (!m_parent->kindOf(target)) {
        if (renameIn(*m_parent, m_name, target) == 0)
            placing = Placing::Placed;
    } else if (renameIn(*m_parent, m_name, target, RENAME_EXCHANGE) == 0) {
        // The staging name now holds the package it replaced.
        removeReplaced(*m_parent, m_name);
        placing = Placing::Placed;
    } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        placing = replaceInTwoSteps(*m_parent, m_name, target);
    } else {
        placing = Placing::CannotReplace;
    }
    if (placing == Placing::Placed) {
        m_placed = true;
        // The package is no save's any more.
        ::flock(m_folder->descriptor(), LOCK_UN);
    } else {
        m_errorString = lastSystemReason();
    }
    return placing;
}

PackageStaging::Placing PackageStaging::replaceInTwoSteps(const FolderHandle &parent, const QString &staged,
                                                          const QString &target)
{
    const QString aside = asideName(parent, target);
    if (renameIn(parent, target, aside) != 0)
        return Placing::CannotReplace;
    if (renameIn(parent, staged, target) != 0) {
        const int reason = errno;
        renameIn(parent, aside, target);
        errno = reason;
        return Placing::CannotPlace;
    }
    removeReplaced(parent, aside);
    return Placing::Placed;
}

void PackageStaging::clearLeftovers(const QString &folder)
{
    const std::shared_ptr<const FolderHandle> parent = folderAt(folder, nullptr);
    if (!parent)
        return;
    // Only names of our making are looked at, however many others the folder holds.
    for (const FolderHandle::Entry &entry : parent->entries(std::numeric_limits<qsizetype>::max())) {
        const QString &name = entry.name;
        if (!name.startsWith(QLatin1Char('.')))
            continue;
        if (name.startsWith(StagingPrefix) && entry.kind == FolderHandle::Kind::Folder) {
            // A save is writing it when it is locked.
            if (const std::shared_ptr<const FolderHandle> left = lockedFolder(*parent, name))
                removeReplaced(*parent, name);
            continue;
        }
        const QRegularExpressionMatch aside = AsideName.match(name);
        if (!aside.hasMatch() || QFileInfo(aside.captured(1)).suffix().compare(OrvanePackageExtension, Qt::CaseInsensitive) != 0)
            continue;
        if (parent->kindOf(aside.captured(1)))
            removeReplaced(*parent, name);
        else if (renameIn(*parent, name, aside.captured(1)) != 0)
            qCWarning(documentLog, "PackageStaging: could not put %s back", qPrintable(name));
    }
}
