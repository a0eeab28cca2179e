/*
 * Takes one narrow form of archive apart with a streaming CBOR reader and rebuilds the string from
 * attribute maps remembered by their exact bytes. partsOf does the walk for both public methods:
 * learn pairs each run's bytes with the attributes already decoded, and read looks such bytes up
 * again. Until learn has stored a run's map, read answers nothing for a string that uses it. A
 * departure from the expected shape gives no result instead of an error.
 */
#include "platform/archive/AttributedStringArchives.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveFormat.h"
#include "platform/text/ParagraphStyle.h"

#include <QByteArrayView>
#include <QCborStreamReader>

#include <algorithm>

namespace {

// Far below the limits on bytes, elements and depth a general read checks,
// which an archive this small cannot reach.
constexpr qsizetype MostBytes = 64 * 1024;
// A handful of attribute maps serve the titles of a calendar; a document of
// others starts the lot afresh.
constexpr qsizetype KeptMaps = 64;

// The parts of an archived attributed string, found by a walk through its
// bytes.
struct ArchivedParts
{
    QString text;
    QList<quint64> runLengths;
    // Parallel to runLengths. These are views into the archive's bytes, not copies, so the archive
    // must outlive this struct.
    QList<QByteArrayView> runAttributes;
};

bool readText(QCborStreamReader &reader, QString &text)
{
    if (!reader.isString())
        return false;
    text.clear();
    // A CBOR string may arrive in several chunks, and the reader moves on to the next element only
    // once EndOfString has been returned.
    for (auto chunk = reader.readString();; chunk = reader.readString()) {
        if (chunk.status == QCborStreamReader::EndOfString)
            return true;
        if (chunk.status != QCborStreamReader::Ok)
            return false;
        text += chunk.data;
    }
}

bool readKey(QCborStreamReader &reader, QLatin1StringView key)
{
    QString read;
    return readText(reader, read) && read == key;
}

bool enterMap(QCborStreamReader &reader, quint64 fields)
{
    // An indefinite length or another number of fields fails here, so extra fields are never
    // skipped over.
    return reader.isMap() && reader.isLengthKnown() && reader.length() == fields && reader.enterContainer();
}

bool readUnsigned(QCborStreamReader &reader, quint64 &number)
{
    if (!reader.isUnsignedInteger())
        return false;
    number = quint64(reader.toUnsignedInteger());
    return reader.next();
}

bool readRun(QCborStreamReader &reader, QByteArrayView archive, ArchivedParts &parts)
{
    quint64 length = 0;
    if (!enterMap(reader, 2) || !readKey(reader, QLatin1StringView("length")) || !readUnsigned(reader, length)
        || !readKey(reader, QLatin1StringView("attributes")) || !reader.isMap())
        return false;
    // The step over the map takes in its nested values too, so the offsets before and after it
    // bound the encoded bytes. A map starting at offset 40 with the reader at 95 afterwards gives
    // a slice of 55 bytes.
    const qint64 start = reader.currentOffset();
    if (!reader.next())
        return false;
    parts.runLengths.append(length);
    parts.runAttributes.append(archive.sliced(start, reader.currentOffset() - start));
    return !reader.hasNext() && reader.leaveContainer();
}

bool readAttributedString(QCborStreamReader &reader, QByteArrayView archive, ArchivedParts &parts)
{
    if (!reader.isTag() || reader.toTag() != cborTag(ArchiveTag::AttributedString) || !reader.next()
        || !enterMap(reader, 2) || !readKey(reader, QLatin1StringView("runs")) || !reader.isArray()
        || !reader.isLengthKnown() || !reader.enterContainer())
        return false;
    while (reader.hasNext())
        if (!readRun(reader, archive, parts))
            return false;
    return reader.leaveContainer() && readKey(reader, QLatin1StringView("string")) && readText(reader, parts.text)
        && !reader.hasNext() && reader.leaveContainer();
}

// The parts, when `archive` has the writer's shape of an attributed string.
std::optional<ArchivedParts> partsOf(const QByteArray &archive)
{
    if (archive.size() > MostBytes)
        return std::nullopt;
    QCborStreamReader reader(archive);
    ArchivedParts parts;
    QString format;
    quint64 version = 0;
    // Each call consumes what it checks, so the order of the terms is the order of the fields in
    // the archive, and the first mismatch ends the walk.
    const bool shaped = enterMap(reader, 3) && readKey(reader, QLatin1StringView("root"))
        && readAttributedString(reader, archive, parts) && readKey(reader, QLatin1StringView("format"))
        && readText(reader, format) && format == QLatin1StringView(ArchiveFormatName)
        && readKey(reader, QLatin1StringView("version")) && readUnsigned(reader, version) && version >= 1
        && version <= quint64(Archive::CurrentVersion) && !reader.hasNext() && reader.leaveContainer();
    // Bytes left over after the map count as another shape.
    if (!shaped || reader.lastError() != QCborError::NoError || reader.currentOffset() != archive.size())
        return std::nullopt;
    return parts;
}

bool holdsPlainValuesOnly(const AttributedString::Attributes &attributes)
{
    return std::all_of(attributes.cbegin(), attributes.cend(), [](const QVariant &value) {
        switch (value.typeId()) {
        case QMetaType::QFont:
        case QMetaType::QColor:
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            return true;
        default:
            return value.typeId() == qMetaTypeId<ParagraphStyle>();
        }
    });
}

} // namespace

std::optional<AttributedString> AttributedStringArchives::read(const QByteArray &archive) const
{
    const std::optional<ArchivedParts> parts = partsOf(archive);
    if (!parts)
        return std::nullopt;
    QList<AttributedString::Run> runs;
    runs.reserve(parts->runLengths.size());
    for (qsizetype index = 0; index < parts->runLengths.size(); ++index) {
        const quint64 length = parts->runLengths.at(index);
        const QByteArrayView bytes = parts->runAttributes.at(index);
        // Wraps the bytes without copying them; the key is needed only for the lookup.
        const auto known = m_attributes.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        // A length of 5 in a text of 3 is refused. Bounding it by the text also keeps the cast to
        // int below from truncating, since the archive is at most 64 KiB.
        if (length < 1 || length > quint64(parts->text.size()) || known == m_attributes.cend())
            return std::nullopt;
        runs.append({int(length), *known});
    }
    AttributedString string;
    if (!AttributedString::fromRuns(parts->text, runs, &string))
        return std::nullopt;
    return string;
}

void AttributedStringArchives::learn(const QByteArray &archive, const AttributedString &decoded)
{
    const std::optional<ArchivedParts> parts = partsOf(archive);
    // Runs the general reader merged cannot be told apart.
    if (!parts || parts->runAttributes.size() != decoded.runs().size())
        return;
    for (qsizetype index = 0; index < parts->runAttributes.size(); ++index) {
        const AttributedString::Attributes &attributes = decoded.runs().at(index).attributes;
        if (!holdsPlainValuesOnly(attributes))
            continue;
        // Tested before the insert, so the table holds at most 64 maps. Clearing may drop maps
        // learnt from earlier runs of this same archive.
        if (m_attributes.size() >= KeptMaps)
            m_attributes.clear();
        // Copied, because the view points into the caller's archive and the table may outlive it.
        m_attributes.insert(parts->runAttributes.at(index).toByteArray(), attributes);
    }
}
