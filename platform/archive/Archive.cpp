#include "platform/archive/Archive.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchiveMapReader.h"
#include "platform/archive/ArchiveMapWriter.h"
#include "platform/archive/ArchiveOutput.h"
#include "platform/archive/ArchiveReader.h"
#include "platform/archive/ArchiveWriter.h"
#include "platform/archive/RecentColorArchives.h"

#include <QCborStreamReader>

namespace {

// The containers of an archive nest a few levels for each level of values
// (a tagged value holds a map): deeper than this many per level, no value
// could be within the limits.
constexpr int ContainersPerValueLevel = 4;

// QCborValue sets room aside for as many items as a container says it holds,
// before reading any: a few hundred bytes of nested containers each saying
// it holds thousands cost seconds and hundreds of megabytes. A walk through
// the bytes first refuses a container that says it holds more items than
// the bytes after it could, or than the limits allow.
void checkContainerSizes(QCborStreamReader &reader, qsizetype size, const ArchiveLimits &limits, int depth)
{
    if (reader.isTag()) {
        // The tagged item follows its tag.
        reader.next();
        if (reader.lastError() == QCborError::NoError)
            checkContainerSizes(reader, size, limits, depth);
        return;
    }
    if (!reader.isContainer()) {
        reader.next();
        return;
    }
    if (depth > ContainersPerValueLevel * limits.maxDepth)
        failArchive(QStringLiteral("values nest deeper than %1 levels").arg(limits.maxDepth));
    if (reader.isLengthKnown()) {
        const quint64 claimed = reader.length();
        const quint64 items = reader.isMap() && claimed <= quint64(size) ? 2 * claimed : claimed;
        if (items > quint64(size - reader.currentOffset()))
            failArchive(QStringLiteral("not a well-formed archive (a container at byte %1 claims %2 items)")
                            .arg(reader.currentOffset())
                            .arg(claimed));
        if (items > quint64(limits.maxElements))
            failArchive(QStringLiteral("more than %1 values").arg(limits.maxElements));
    }
    if (!reader.enterContainer())
        return;
    while (reader.lastError() == QCborError::NoError && reader.hasNext())
        checkContainerSizes(reader, size, limits, depth + 1);
    if (reader.lastError() == QCborError::NoError)
        reader.leaveContainer();
}

} // namespace

std::optional<QByteArray> Archive::encode(const QVariant &value, ArchiveError *error)
{
    RecentColorArchives &recentColors = RecentColorArchives::forThisThread();
    const bool isColor = value.typeId() == QMetaType::QColor;
    if (isColor)
        if (std::optional<QByteArray> known = recentColors.archiveOf(value.value<QColor>()))
            return known;
    try {
        ArchiveOutput output;
        ArchiveMapWriter envelope(output);
        envelope.key(ArchiveFormatKey).text(QLatin1StringView(ArchiveFormatName));
        envelope.key(ArchiveVersionKey).integer(CurrentVersion);
        envelope.key(ArchiveRootKey);
        ArchiveWriter(output, ArchiveLimits().maxDepth).write(value);
        envelope.finish();
        QByteArray archive = output.take();
        if (isColor)
            recentColors.remember(value.value<QColor>(), archive);
        return archive;
    } catch (const ArchiveFailure &failure) {
        if (error)
            error->message = failure.message;
        return std::nullopt;
    }
}

std::optional<QVariant> Archive::decode(const QByteArray &data, ArchiveError *error, const ArchiveLimits &limits)
{
    RecentColorArchives &recentColors = RecentColorArchives::forThisThread();
    // A colour seen before passed the default bounds; tighter ones check anew.
    const bool defaultLimits = limits == ArchiveLimits();
    if (defaultLimits)
        if (const std::optional<QColor> known = recentColors.colorOf(data))
            return QVariant(*known);
    try {
        if (data.size() > limits.maxBytes)
            failArchive(QStringLiteral("%1 bytes is more than the %2 an archive may have").arg(data.size()).arg(limits.maxBytes));
        QCborStreamReader walk(data);
        checkContainerSizes(walk, data.size(), limits, 0);
        QCborStreamReader reader(data);
        const QCborValue cbor = QCborValue::fromCbor(reader);
        if (reader.lastError() != QCborError::NoError)
            failArchive(QStringLiteral("not a well-formed archive (%1 at byte %2)").arg(reader.lastError().toString()).arg(reader.currentOffset()));
        if (reader.currentOffset() != data.size())
            failArchive(QStringLiteral("not a well-formed archive (extra bytes after byte %1)").arg(reader.currentOffset()));
        ArchiveMapReader envelope(cbor, QStringLiteral("archive"));
        if (envelope.string(ArchiveFormatKey) != QLatin1String(ArchiveFormatName))
            failArchive(QStringLiteral("not an archive of this program"));
        const qint64 version = envelope.integer(ArchiveVersionKey, 1, std::numeric_limits<qint64>::max());
        if (version > CurrentVersion)
            failArchive(QStringLiteral("the archive has version %1, newer than the %2 this program reads").arg(version).arg(CurrentVersion));
        const QCborValue root = envelope.value(ArchiveRootKey);
        envelope.finish();
        QVariant value = ArchiveReader(limits).read(root);
        if (defaultLimits && value.typeId() == QMetaType::QColor)
            recentColors.remember(value.value<QColor>(), data);
        return value;
    } catch (const ArchiveFailure &failure) {
        if (error)
            error->message = failure.message;
        return std::nullopt;
    }
}
