/*
 * Classifies a path by looking at the file system and, for a document of the previous generation,
 * at the start of the file. resolve makes the path absolute, then tests in a fixed order (trash,
 * folder, store file, old layout), and the first match decides. refusal turns the resulting kind
 * into an error to show; it gives none for a path in the trash, so a caller has to look at kind
 * for that case. Numbers in the old layout are read as big-endian.
 */
#include "app/DocumentLocation.h"

#include "document/DocumentConstants.h"
#include "platform/files/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

namespace {

constexpr qint64 HeaderSize = 512;
constexpr qint64 NodeHeaderSize = 12;
constexpr qint64 IndexEntrySize = 12;
constexpr qint64 LeafEntrySize = 24;
// A document of the previous generation was a few megabytes at most; a
// larger file is not read to find out.
constexpr qint64 LargestPreviousGenerationFile = 256 * 1024 * 1024;

// canonicalFilePath is empty for a path that does not exist, so such a path is only made absolute
// and cleaned of "." and ".." parts.
QString existingOrAbsolute(const QString &path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

quint16 readUInt16(const QByteArray &data, qint64 offset)
{
    return qFromBigEndian<quint16>(data.constData() + offset);
}

qint32 readInt32(const QByteArray &data, qint64 offset)
{
    return qFromBigEndian<qint32>(data.constData() + offset);
}

// Offsets and lengths read from a file are signed 32-bit numbers: negative ones are refused here,
// and their 64-bit sum cannot overflow.
bool fitsIn(qint64 size, qint64 offset, qint64 length)
{
    return offset >= 0 && length >= 0 && offset + length <= size;
}

} // namespace

DocumentLocation DocumentLocation::resolve(const QString &path)
{
    const QString absolute = existingOrAbsolute(path);
    // Tested first, so a package lying in the trash is reported as InTrash, not as a package.
    if (isInTrash(absolute))
        return {Kind::InTrash, {}};
    const QFileInfo file(absolute);
    if (file.isDir())
        return file.suffix() == OrvanePackageExtension ? DocumentLocation{Kind::Package, absolute}
                                                       : DocumentLocation{};
    // The store file stands for its folder, whatever extension that folder has.
    if (file.fileName() == DocumentStoreFileName && QFileInfo(file.absolutePath()).isDir())
        return {Kind::Package, file.absolutePath()};
    if (file.isFile() && hasPreviousGenerationLayout(absolute))
        return {Kind::PreviousGeneration, {}};
    return {};
}

std::optional<DocumentError> DocumentLocation::refusal(const QString &path) const
{
    switch (kind) {
    case Kind::PreviousGeneration:
        return DocumentError::make(DocumentErrorCode::PreviousGeneration, path);
    case Kind::NotADocument:
        return DocumentError::make(DocumentErrorCode::DocumentRead, path,
                                   QFileInfo::exists(path) ? QStringLiteral("not a document package")
                                                           : QStringLiteral("there is no such file or folder"));
    case Kind::Package:
    case Kind::InTrash:
        break;
    }
    return std::nullopt;
}

bool DocumentLocation::isInTrash(const QString &path)
{
    const QString absolute = existingOrAbsolute(path);
    const QString userTrash = QDir::cleanPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash"));
    // The added slash keeps a sibling folder such as "Trash2" from matching.
    if (absolute.startsWith(userTrash + QLatin1Char('/')))
        return true;
    for (const QString &component : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (component == QLatin1String(".Trash") || component.startsWith(QLatin1String(".Trash-")))
            return true;
    return false;
}

bool DocumentLocation::hasPreviousGenerationLayout(const QString &path)
{
    // The header and the index are read, no more: the blocks need only lie
    // inside the file.
    std::variant<std::unique_ptr<QFile>, QString> opened = BoundedFile::open(path, LargestPreviousGenerationFile);
    auto *file = std::get_if<std::unique_ptr<QFile>>(&opened);
    if (!file)
        return false;
    const qint64 size = (*file)->size();
    const QByteArray head = (*file)->read(HeaderSize + NodeHeaderSize);
    if (head.size() < HeaderSize + NodeHeaderSize)
        return false;
    const bool leaf = readUInt16(head, HeaderSize) != 0;
    const int entries = readUInt16(head, HeaderSize + 10);
    const qint64 entrySize = leaf ? LeafEntrySize : IndexEntrySize;
    // Three leaf entries take 3 * 24 = 72 bytes after the first 524, so the file must hold at
    // least 596. An index without entries is refused as well.
    if (entries == 0 || !fitsIn(size, HeaderSize + NodeHeaderSize, entries * entrySize))
        return false;
    const QByteArray index = (*file)->read(entries * entrySize);
    if (index.size() < entries * entrySize)
        return false;
    for (int number = 0; number < entries; ++number) {
        const qint64 entry = number * entrySize;
        if (!leaf) {
            // An index entry is checked only for an offset with room for a 12-byte node header;
            // the node there is not read.
            if (!fitsIn(size, readInt32(index, entry + 8), NodeHeaderSize))
                return false;
            continue;
        }
        // A free entry holds nothing to check.
        if (readInt32(index, entry) < 0)
            continue;
        // Leaf entry 2 starts at byte 48 of the index, so its offset is read at 56 and its length
        // at 60.
        if (!fitsIn(size, readInt32(index, entry + 8), readInt32(index, entry + 12)))
            return false;
    }
    return true;
}
