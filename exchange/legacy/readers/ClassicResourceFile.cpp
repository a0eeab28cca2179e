/*
 * Reads the list of resources out of a classic resource fork, whether the fork is the file itself,
 * lies inside a companion container or sits in a separate "._" file beside it. The contents are
 * first told apart by their magic number, then the fork's header leads to its map, and the map's
 * type list to the references of each type. Offsets and lengths are checked before they are
 * followed. Damage in the header gives no file, while damage further in is counted as skipped and
 * the rest is kept.
 */
#include "exchange/legacy/readers/ClassicResourceFile.h"

#include "exchange/legacy/readers/BigEndianCursor.h"
#include "exchange/legacy/readers/LegacyReadLimits.h"
#include "platform/files/BoundedFile.h"
#include "exchange/legacy/readers/MacRomanText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr quint32 CompanionMagic = 0x00051607;
constexpr quint32 ResourceForkEntry = 2;
constexpr qsizetype CompanionEntriesOffset = 24;
constexpr qsizetype MapTypeListOffsetField = 24;
constexpr quint16 NoName = 0xFFFF;

// A span of `length` bytes at `offset` that lies inside `size` bytes.
bool spanFits(qint64 offset, qint64 length, qint64 size)
{
    // Subtracting instead of adding avoids overflow: 20 bytes at offset 90 of 100 fail, as only 10
    // are left. An empty span at the very end fits.
    return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

std::optional<QByteArray> readFile(const QString &path)
{
    std::variant<QByteArray, QString> contents = BoundedFile::read(path, MaximumLegacyFileSize);
    // The other alternative is a text instead of contents; it is dropped, and the caller only
    // learns that nothing was read.
    if (!std::holds_alternative<QByteArray>(contents))
        return std::nullopt;
    return std::get<QByteArray>(std::move(contents));
}

} // namespace

std::optional<QByteArray> ClassicResourceFile::companionResourceFork(const QByteArray &contents)
{
    BigEndianCursor cursor(contents);
    if (cursor.uint32() != CompanionMagic)
        return std::nullopt;
    cursor = BigEndianCursor(contents, CompanionEntriesOffset);
    const int entries = cursor.uint16();
    for (int i = 0; i < entries && cursor.ok(); ++i) {
        const quint32 id = cursor.uint32();
        const quint32 offset = cursor.uint32();
        const quint32 length = cursor.uint32();
        // An entry of the right kind whose span leaves the contents is passed over, and the search
        // goes on.
        if (cursor.ok() && id == ResourceForkEntry && spanFits(offset, length, contents.size()))
            return contents.mid(offset, length);
    }
    return std::nullopt;
}

std::optional<ClassicResourceFile> ClassicResourceFile::fromContents(const QByteArray &contents)
{
    BigEndianCursor magic(contents);
    if (magic.uint32() == CompanionMagic) {
        const std::optional<QByteArray> fork = companionResourceFork(contents);
        return fork ? fromForkData(*fork) : std::nullopt;
    }
    return fromForkData(contents);
}

std::optional<ClassicResourceFile> ClassicResourceFile::openFileWithPath(const QString &path)
{
    const std::optional<QByteArray> contents = readFile(path);
    if (!contents)
        return std::nullopt;
    std::optional<ClassicResourceFile> file = fromContents(*contents);
    // A file that parses but lists no resources is not final yet: its resources may be in the
    // companion.
    if (file && !file->m_resources.isEmpty())
        return file;
    const QFileInfo info(path);
    const QString companion = info.dir().filePath(QStringLiteral("._") + info.fileName());
    // A path that already names a companion is not given a second prefix.
    if (!info.fileName().startsWith(QStringLiteral("._")) && QFileInfo::exists(companion)) {
        if (const std::optional<QByteArray> companionContents = readFile(companion))
            return fromContents(*companionContents);
    }
    return file;
}

std::optional<ClassicResourceFile> ClassicResourceFile::fromForkData(const QByteArray &fork)
{
    BigEndianCursor header(fork);
    const quint32 dataOffset = header.uint32();
    const quint32 mapOffset = header.uint32();
    const quint32 dataLength = header.uint32();
    const quint32 mapLength = header.uint32();
    // Both spans must be proved here, as slicing requires them to lie inside the fork.
    if (!header.ok() || !spanFits(dataOffset, dataLength, fork.size()) || !spanFits(mapOffset, mapLength, fork.size()))
        return std::nullopt;

    const QByteArrayView map = QByteArrayView(fork).sliced(mapOffset, mapLength);
    const QByteArrayView data = QByteArrayView(fork).sliced(dataOffset, dataLength);
    BigEndianCursor mapHeader(map, MapTypeListOffsetField);
    const quint16 typeListOffset = mapHeader.uint16();
    const quint16 nameListOffset = mapHeader.uint16();
    if (!mapHeader.ok())
        return std::nullopt;

    ClassicResourceFile file;
    // The resources hold only positions and lengths, so the fork they count in is kept with them.
    file.m_fork = fork;
    // Types may share reference lists; the references read are bounded, not
    // only those kept.
    int referencesRead = 0;
    BigEndianCursor types(map, typeListOffset);
    // The count is stored less one; all bits set is an empty list.
    const int typeCount = (types.uint16() + 1) & 0xFFFF;
    if (!types.ok()) {
        ++file.m_skipped;
        return file;
    }
    for (int t = 0; t < typeCount; ++t) {
        const quint32 type = types.uint32();
        // Stored less one like the type count, but without the wrap: a type has at least one
        // reference.
        const int referenceCount = types.uint16() + 1;
        const quint16 referenceListOffset = types.uint16();
        if (!types.ok()) {
            ++file.m_skipped;
            break;
        }
        // Reference lists are placed from the start of the type list, not of the map.
        BigEndianCursor references(map, qsizetype(typeListOffset) + referenceListOffset);
        for (int r = 0; r < referenceCount; ++r) {
            // The count runs over all types together, so many types pointing at one long list
            // still end here, with what was read so far.
            if (++referencesRead > MaximumLegacyHunks) {
                ++file.m_skipped;
                return file;
            }
            const qint16 id = references.int16();
            const quint16 nameOffset = references.uint16();
            references.uint8(); // attributes
            const quint32 offset = quint32(references.uint8()) << 16 | references.uint16();
            references.skip(4);
            if (!references.ok()) {
                ++file.m_skipped;
                // Only this type's list ends: the type list has its own cursor, and the next type
                // is still tried.
                break;
            }
            BigEndianCursor resourceData(data, offset);
            const qint32 length = resourceData.int32();
            if (!resourceData.ok() || length < 0 || length > resourceData.bytesLeft()) {
                ++file.m_skipped;
                // The reference itself was whole, so only this resource is lost and the next one
                // is read.
                continue;
            }
            std::optional<QString> name;
            if (nameOffset != NoName) {
                BigEndianCursor nameCursor(map, qsizetype(nameListOffset) + nameOffset);
                const QByteArrayView bytes = nameCursor.bytes(nameCursor.uint8());
                // A name that leaves the map or is empty makes the resource unnamed, not skipped.
                if (nameCursor.ok() && !bytes.isEmpty())
                    name = macRomanText(bytes);
            }
            // The position is counted from the start of the fork and steps over the four length
            // bytes: data at 256 and offset 10 give 270.
            file.m_resources.append({type, id, name, qsizetype(dataOffset) + offset + 4, length});
        }
    }
    return file;
}
