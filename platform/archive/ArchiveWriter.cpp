#include "platform/archive/ArchiveWriter.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchiveMapWriter.h"
#include "platform/archive/ArchivedColor.h"
#include "platform/archive/ArchivedFont.h"
#include "platform/archive/ArchivedPrintInfo.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextAttachmentKinds.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/SortDescriptor.h"

#include <QCborArray>
#include <QColor>
#include <QFont>

#include <limits>

ArchiveWriter::ArchiveWriter(int maxDepth)
    : m_maxDepth(maxDepth)
{
}

QCborValue ArchiveWriter::write(const QVariant &value, int depth)
{
    if (depth > m_maxDepth)
        failArchive(QStringLiteral("values nest deeper than %1 levels").arg(m_maxDepth));
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QCborValue(nullptr);
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            failArchive(QStringLiteral("integer %1 is too large").arg(value.toULongLong()));
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QCborArray array;
        for (const QVariant &element : value.toList())
            array.append(write(element, depth + 1));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return writeMap(value.toMap(), depth);
    case QMetaType::QColor:
        return QCborValue(cborTag(ArchiveTag::Color), ArchivedColor::write(value.value<QColor>()));
    case QMetaType::QFont:
        return QCborValue(cborTag(ArchiveTag::Font), ArchivedFont::write(value.value<QFont>()));
    default:
        return writeTyped(value, depth);
    }
}

QCborValue ArchiveWriter::writeTyped(const QVariant &value, int depth)
{
    const int type = value.typeId();
    if (type == qMetaTypeId<AttributedString>())
        return writeAttributedString(value.value<AttributedString>(), depth);
    if (type == qMetaTypeId<TextAttachmentPointer>())
        return writeAttachment(value, depth);
    if (type == qMetaTypeId<ParagraphStyle>()) {
        const auto style = value.value<ParagraphStyle>();
        ArchiveMapWriter map;
        map.insert(QStringLiteral("alignment"), int(style.alignment));
        map.insert(QStringLiteral("lineBreakMode"), int(style.lineBreakMode));
        return QCborValue(cborTag(ArchiveTag::ParagraphStyle), map.toMap());
    }
    if (type == qMetaTypeId<CalendarDate>())
        return writeCalendarDate(value);
    if (type == qMetaTypeId<PrintInfo>())
        return QCborValue(cborTag(ArchiveTag::PrintInfo), ArchivedPrintInfo::write(value.value<PrintInfo>()));
    if (type == qMetaTypeId<SortDescriptor>()) {
        const auto descriptor = value.value<SortDescriptor>();
        ArchiveMapWriter map;
        map.insert(QStringLiteral("key"), descriptor.key);
        map.insert(QStringLiteral("ascending"), descriptor.ascending);
        map.insert(QStringLiteral("comparator"), SortDescriptor::comparatorName(descriptor.comparator));
        return QCborValue(cborTag(ArchiveTag::SortDescriptor), map.toMap());
    }
    failArchive(QStringLiteral("values of type %1 have no archived form").arg(QString::fromLatin1(value.typeName())));
}

QCborValue ArchiveWriter::writeAttributedString(const AttributedString &text, int depth)
{
    QCborArray runs;
    for (const AttributedString::Run &run : text.runs()) {
        ArchiveMapWriter entry;
        entry.insert(QStringLiteral("length"), run.length);
        entry.insert(QStringLiteral("attributes"), writeMap(run.attributes, depth + 2));
        runs.append(entry.toMap());
    }
    ArchiveMapWriter map;
    map.insert(QStringLiteral("string"), text.string());
    map.insert(QStringLiteral("runs"), runs);
    return QCborValue(cborTag(ArchiveTag::AttributedString), map.toMap());
}

QCborValue ArchiveWriter::writeAttachment(const QVariant &value, int depth)
{
    const auto attachment = value.value<TextAttachmentPointer>();
    if (!attachment)
        failArchive(QStringLiteral("an empty attachment has no archived form"));
    if (!TextAttachmentKinds::isRegistered(attachment->kindName()))
        failArchive(QStringLiteral("attachments of kind \"%1\" have no archived form").arg(attachment->kindName()));
    ArchiveMapWriter map;
    map.insert(QStringLiteral("kind"), attachment->kindName());
    map.insert(QStringLiteral("properties"), writeMap(attachment->archivedProperties(), depth + 1));
    return QCborValue(cborTag(ArchiveTag::Attachment), map.toMap());
}

// By its calendar fields rather than a day count, so the archive does not
// depend on an epoch.
QCborValue ArchiveWriter::writeCalendarDate(const QVariant &value)
{
    const auto date = value.value<CalendarDate>();
    if (date.isNull())
        failArchive(QStringLiteral("a null date has no archived form"));
    ArchiveMapWriter map;
    map.insert(QStringLiteral("year"), date.yearOfCommonEra());
    map.insert(QStringLiteral("month"), date.monthOfYear());
    map.insert(QStringLiteral("day"), date.dayOfMonth());
    map.insert(QStringLiteral("hour"), date.hourOfDay());
    map.insert(QStringLiteral("minute"), date.minuteOfHour());
    map.insert(QStringLiteral("second"), date.secondOfMinute());
    return QCborValue(cborTag(ArchiveTag::CalendarDate), map.toMap());
}

QCborValue ArchiveWriter::writeMap(const QVariantMap &map, int depth)
{
    if (depth > m_maxDepth)
        failArchive(QStringLiteral("values nest deeper than %1 levels").arg(m_maxDepth));
    ArchiveMapWriter writer;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        writer.insert(it.key(), write(it.value(), depth + 1));
    return writer.toMap();
}
