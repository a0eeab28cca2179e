#include "document/PackageEntries.h"

#include "document/DocumentConstants.h"
#include "platform/files/FolderHandle.h"

namespace {

QString kindName(FolderHandle::Kind kind)
{
    switch (kind) {
    case FolderHandle::Kind::Link:
        return QStringLiteral("a link, which a document never holds");
    case FolderHandle::Kind::Folder:
        return QStringLiteral("a folder");
    case FolderHandle::Kind::File:
        return QStringLiteral("a file");
    case FolderHandle::Kind::Pipe:
        return QStringLiteral("a pipe");
    case FolderHandle::Kind::Socket:
        return QStringLiteral("a socket");
    case FolderHandle::Kind::Device:
        break;
    }
    return QStringLiteral("a device");
}

} // namespace

namespace PackageEntries {

std::optional<QString> damage(const FolderHandle &package)
{
    const std::optional<FolderHandle::Kind> store = package.kindOf(DocumentStoreFileName);
    if (!store)
        return QStringLiteral("%1 is missing").arg(DocumentStoreFileName);
    if (*store != FolderHandle::Kind::File)
        return QStringLiteral("%1 is %2").arg(DocumentStoreFileName, kindName(*store));
    // A package without pictures has no folder for them until it gets some.
    const std::optional<FolderHandle::Kind> pictures = package.kindOf(DocumentPicturesFolderName);
    if (pictures && *pictures != FolderHandle::Kind::Folder)
        return QStringLiteral("%1 is %2").arg(DocumentPicturesFolderName, kindName(*pictures));
    return std::nullopt;
}

} // namespace PackageEntries
