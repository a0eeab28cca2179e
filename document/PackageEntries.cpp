#include "document/PackageEntries.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kind of what is at `path` itself (a link is not followed); nothing when nothing is there.
std::optional<mode_t> kindAt(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_mode & S_IFMT;
}

QString kindName(mode_t kind)
{
    switch (kind) {
    case S_IFLNK:
        return QStringLiteral("a link, which a document never holds");
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFREG:
        return QStringLiteral("a file");
    case S_IFIFO:
        return QStringLiteral("a pipe");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("a device");
    }
}

} // namespace

namespace PackageEntries {

std::optional<QString> damage(const QString &packagePath)
{
    const QDir package(packagePath);
    const std::optional<mode_t> store = kindAt(package.filePath(DocumentStoreFileName));
    if (!store)
        return QStringLiteral("%1 is missing").arg(DocumentStoreFileName);
    if (*store != S_IFREG)
        return QStringLiteral("%1 is %2").arg(DocumentStoreFileName, kindName(*store));
    // A package without pictures has no folder for them until it gets some.
    const std::optional<mode_t> pictures = kindAt(package.filePath(DocumentPicturesFolderName));
    if (pictures && *pictures != S_IFDIR)
        return QStringLiteral("%1 is %2").arg(DocumentPicturesFolderName, kindName(*pictures));
    return std::nullopt;
}

bool isOwnFolder(const QString &path)
{
    return kindAt(path) == S_IFDIR;
}

void clearForWriting(const QString &path)
{
    const std::optional<mode_t> kind = kindAt(path);
    if (!kind || *kind == S_IFREG || *kind == S_IFDIR)
        return;
    // unlink removes the entry itself, never what a link leads to.
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        qCWarning(documentLog, "PackageEntries::clearForWriting: could not remove %s", qPrintable(path));
}

} // namespace PackageEntries
