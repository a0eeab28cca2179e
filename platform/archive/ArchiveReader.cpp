#include "platform/archive/ArchiveReader.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchiveMapReader.h"
#include "platform/archive/ArchivedColor.h"
#include "platform/archive/ArchivedFont.h"
#include "platform/archive/ArchivedPrintInfo.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachmentKinds.h"
#include "platform/text/TextConstants.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/SortDescriptor.h"

#include <QCborArray>
#include <QCborMap>
#include <QColor>
#include <QFont>

#include <limits>

namespace {

// The value types the known text attributes must have.
bool hasAttributeType(const QString &name, const QVariant &value)
{
    if (name == FontAttributeName)
        return value.typeId() == QMetaType::QFont;
    if (name == ForegroundColorAttributeName)
        return value.typeId() == QMetaType::QColor;
    if (name == ParagraphStyleAttributeName)
        return value.typeId() == qMetaTypeId<ParagraphStyle>();
    if (name == LinkAttributeName)
        return value.typeId() == QMetaType::QString;
    if (name == UnderlineStyleAttributeName)
        return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
    if (name == AttachmentAttributeName)
        return value.typeId() == qMetaTypeId<TextAttachmentPointer>();
    return true;
}

} // namespace

ArchiveReader::ArchiveReader(const ArchiveLimits &limits)
    : m_limits(limits)
{
}

void ArchiveReader::enter(int depth)
{
    if (depth > m_limits.maxDepth)
        failArchive(QStringLiteral("values nest deeper than %1 levels").arg(m_limits.maxDepth));
    if (++m_elements > m_limits.maxElements)
        failArchive(QStringLiteral("more than %1 values").arg(m_limits.maxElements));
}

QVariant ArchiveReader::read(const QCborValue &value, int depth)
{
    enter(depth);
    switch (value.type()) {
    case QCborValue::Null:
        return {};
    case QCborValue::False:
    case QCborValue::True:
        return value.toBool();
    case QCborValue::Integer: {
        const qint64 number = value.toInteger();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
        return number;
    }
    case QCborValue::Double:
        return value.toDouble();
    case QCborValue::String:
        return value.toString();
    case QCborValue::ByteArray:
        return value.toByteArray();
    case QCborValue::Array: {
        const QCborArray array = value.toArray();
        QVariantList list;
        list.reserve(array.size());
        for (const QCborValue &element : array)
            list.append(read(element, depth + 1));
        return list;
    }
    case QCborValue::Map:
        return readMap(value, depth);
    case QCborValue::Tag:
        return readTagged(value, depth);
    default:
        failArchive(QStringLiteral("unsupported item of CBOR type %1").arg(int(value.type())));
    }
}

QVariantMap ArchiveReader::readMap(const QCborValue &value, int depth)
{
    if (!value.isMap())
        failArchive(QStringLiteral("expected a dictionary"));
    if (depth > m_limits.maxDepth)
        failArchive(QStringLiteral("values nest deeper than %1 levels").arg(m_limits.maxDepth));
    const QCborMap map = value.toMap();
    ArchiveMapReader::checkKeys(map, QStringLiteral("dictionary"));
    QVariantMap result;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        result.insert(it.key().toString(), read(it.value(), depth + 1));
    return result;
}

QVariant ArchiveReader::readTagged(const QCborValue &value, int depth)
{
    const QCborValue content = value.taggedValue();
    switch (ArchiveTag(quint64(value.tag()))) {
    case ArchiveTag::Color:
        return ArchivedColor::read(content);
    case ArchiveTag::Font:
        return ArchivedFont::read(content);
    case ArchiveTag::ParagraphStyle:
        return readParagraphStyle(content);
    case ArchiveTag::AttributedString:
        return readAttributedString(content, depth);
    case ArchiveTag::Attachment:
        return readAttachment(content, depth);
    case ArchiveTag::SortDescriptor:
        return readSortDescriptor(content);
    case ArchiveTag::CalendarDate:
        return readCalendarDate(content);
    case ArchiveTag::PrintInfo:
        return QVariant::fromValue(ArchivedPrintInfo::read(content));
    }
    failArchive(QStringLiteral("unknown tag %1").arg(quint64(value.tag())));
}

QVariant ArchiveReader::readParagraphStyle(const QCborValue &content)
{
    ArchiveMapReader fields(content, QStringLiteral("paragraph style"));
    ParagraphStyle style;
    style.alignment = TextAlignment(fields.integer(QStringLiteral("alignment"), int(TextAlignment::Left), int(TextAlignment::Natural)));
    style.lineBreakMode = LineBreakMode(fields.integer(QStringLiteral("lineBreakMode"), int(LineBreakMode::WordWrapping),
                                                       int(LineBreakMode::TruncatingMiddle)));
    fields.finish();
    return QVariant::fromValue(style);
}

QVariant ArchiveReader::readSortDescriptor(const QCborValue &content)
{
    ArchiveMapReader fields(content, QStringLiteral("sort descriptor"));
    SortDescriptor descriptor;
    descriptor.key = fields.string(QStringLiteral("key"));
    descriptor.ascending = fields.boolean(QStringLiteral("ascending"));
    const QString comparator = fields.string(QStringLiteral("comparator"));
    const auto known = SortDescriptor::comparatorNamed(comparator);
    if (!known)
        failArchive(QStringLiteral("sort descriptor: unknown comparator \"%1\"").arg(comparator));
    descriptor.comparator = *known;
    fields.finish();
    return QVariant::fromValue(descriptor);
}

QVariant ArchiveReader::readCalendarDate(const QCborValue &content)
{
    ArchiveMapReader fields(content, QStringLiteral("date"));
    // The constructor checks the combination (30 February, ...); the ranges
    // here only keep the numbers within int.
    const auto field = [&](const char *key) { return int(fields.integer(QLatin1String(key), 0, 9999)); };
    const int year = field("year");
    const int month = field("month");
    const int day = field("day");
    const int hour = field("hour");
    const int minute = field("minute");
    const int second = field("second");
    fields.finish();
    const CalendarDate date(year, month, day, hour, minute, second);
    if (date.isNull())
        failArchive(QStringLiteral("date: %1-%2-%3 %4:%5:%6 is not a calendar date").arg(year).arg(month).arg(day).arg(hour).arg(minute).arg(second));
    return QVariant::fromValue(date);
}

QVariant ArchiveReader::readAttributedString(const QCborValue &content, int depth)
{
    const QString what = QStringLiteral("attributed string");
    ArchiveMapReader fields(content, what);
    const QString text = fields.string(QStringLiteral("string"));
    const QCborValue runValues = fields.value(QStringLiteral("runs"));
    fields.finish();
    if (!runValues.isArray())
        failArchive(QStringLiteral("attributed string: field \"runs\" is not a list"));
    QList<AttributedString::Run> runs;
    for (const QCborValue &runValue : runValues.toArray()) {
        enter(depth + 1);
        ArchiveMapReader run(runValue, QStringLiteral("text run"));
        const int length = int(run.integer(QStringLiteral("length"), 1, text.size()));
        const QVariantMap attributes = readMap(run.value(QStringLiteral("attributes")), depth + 2);
        run.finish();
        for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
            if (!hasAttributeType(it.key(), it.value()))
                failArchive(QStringLiteral("attributed string: attribute \"%1\" has the wrong type").arg(it.key()));
        }
        runs.append({length, attributes});
    }
    AttributedString result;
    if (!AttributedString::fromRuns(text, runs, &result))
        failArchive(QStringLiteral("attributed string: the runs do not cover the text"));
    return QVariant::fromValue(result);
}

QVariant ArchiveReader::readAttachment(const QCborValue &content, int depth)
{
    ArchiveMapReader fields(content, QStringLiteral("attachment"));
    const QString kind = fields.string(QStringLiteral("kind"));
    const QVariantMap properties = readMap(fields.value(QStringLiteral("properties")), depth + 1);
    fields.finish();
    QString error;
    const TextAttachmentPointer attachment = TextAttachmentKinds::make(kind, properties, &error);
    if (!attachment)
        failArchive(QStringLiteral("attachment: %1").arg(error));
    return QVariant::fromValue(attachment);
}
