#include "platform/archive/ArchiveWriter.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchiveMapWriter.h"
#include "platform/archive/ArchiveOutput.h"
#include "platform/archive/ArchivedColor.h"
#include "platform/archive/ArchivedFont.h"
#include "platform/archive/ArchivedPrintInfo.h"
#include "platform/archive/RecentAttributeArchives.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextAttachmentKinds.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/SortDescriptor.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <limits>

ArchiveWriter::ArchiveWriter(ArchiveOutput &output, int maxDepth)
    : m_output(output)
    , m_maxDepth(maxDepth)
{
}

void ArchiveWriter::write(const QVariant &value, int depth)
{
    if (depth > m_maxDepth)
        failArchive(QStringLiteral("values nest deeper than %1 levels").arg(m_maxDepth));
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        m_output.null();
        return;
    case QMetaType::Bool:
        m_output.boolean(value.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        m_output.integer(value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            failArchive(QStringLiteral("integer %1 is too large").arg(value.toULongLong()));
        m_output.integer(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        m_output.real(value.toDouble());
        return;
    case QMetaType::QString:
        m_output.text(value.value<QString>());
        return;
    case QMetaType::QByteArray:
        m_output.bytes(value.value<QByteArray>());
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        m_output.array(list.size());
        for (const QVariant &element : list)
            write(element, depth + 1);
        return;
    }
    case QMetaType::QVariantMap:
        writeMap(value.value<QVariantMap>(), depth);
        return;
    case QMetaType::QVariantHash:
        writeMap(value.toMap(), depth);
        return;
    case QMetaType::QColor:
        m_output.tag(ArchiveTag::Color);
        ArchivedColor::write(value.value<QColor>(), m_output);
        return;
    case QMetaType::QFont:
        m_output.tag(ArchiveTag::Font);
        ArchivedFont::write(value.value<QFont>(), m_output);
        return;
    default:
        writeTyped(value, depth);
    }
}

void ArchiveWriter::writeTyped(const QVariant &value, int depth)
{
    const int type = value.typeId();
    if (type == qMetaTypeId<AttributedString>()) {
        writeAttributedString(value.value<AttributedString>(), depth);
    } else if (type == qMetaTypeId<TextAttachmentPointer>()) {
        writeAttachment(value, depth);
    } else if (type == qMetaTypeId<ParagraphStyle>()) {
        const auto style = value.value<ParagraphStyle>();
        m_output.tag(ArchiveTag::ParagraphStyle);
        ArchiveMapWriter map(m_output);
        map.key(u"alignment").integer(int(style.alignment));
        map.key(u"lineBreakMode").integer(int(style.lineBreakMode));
        map.finish();
    } else if (type == qMetaTypeId<CalendarDate>()) {
        writeCalendarDate(value);
    } else if (type == qMetaTypeId<PrintInfo>()) {
        m_output.tag(ArchiveTag::PrintInfo);
        ArchivedPrintInfo::write(value.value<PrintInfo>(), m_output);
    } else if (type == qMetaTypeId<SortDescriptor>()) {
        const auto descriptor = value.value<SortDescriptor>();
        m_output.tag(ArchiveTag::SortDescriptor);
        ArchiveMapWriter map(m_output);
        map.key(u"key").text(descriptor.key);
        map.key(u"ascending").boolean(descriptor.ascending);
        map.key(u"comparator").text(SortDescriptor::comparatorName(descriptor.comparator));
        map.finish();
    } else {
        failArchive(QStringLiteral("values of type %1 have no archived form").arg(QString::fromLatin1(value.typeName())));
    }
}

void ArchiveWriter::writeAttributedString(const AttributedString &text, int depth)
{
    m_output.tag(ArchiveTag::AttributedString);
    ArchiveMapWriter map(m_output);
    map.key(u"string").text(text.string());
    map.key(u"runs").array(text.runs().size());
    for (const AttributedString::Run &run : text.runs()) {
        ArchiveMapWriter entry(m_output);
        entry.key(u"length").integer(run.length);
        entry.key(u"attributes");
        writeRunAttributes(run.attributes, depth + 2);
        entry.finish();
    }
    map.finish();
}

void ArchiveWriter::writeRunAttributes(const QVariantMap &attributes, int depth)
{
    RecentAttributeArchives &recent = RecentAttributeArchives::forThisThread();
    if (const std::optional<QByteArray> known = recent.archiveOf(attributes, depth)) {
        m_output.encoded(*known);
        return;
    }
    const qsizetype start = m_output.size();
    writeMap(attributes, depth);
    // An attachment can change behind its shared pointer; values cannot.
    const bool holdsAttachment = std::any_of(attributes.cbegin(), attributes.cend(), [](const QVariant &value) {
        return value.typeId() == qMetaTypeId<TextAttachmentPointer>();
    });
    if (!holdsAttachment)
        recent.remember(attributes, depth, m_output.bytesWritten().sliced(start));
}

void ArchiveWriter::writeAttachment(const QVariant &value, int depth)
{
    const auto attachment = value.value<TextAttachmentPointer>();
    if (!attachment)
        failArchive(QStringLiteral("an empty attachment has no archived form"));
    if (!TextAttachmentKinds::isRegistered(attachment->kindName()))
        failArchive(QStringLiteral("attachments of kind \"%1\" have no archived form").arg(attachment->kindName()));
    m_output.tag(ArchiveTag::Attachment);
    ArchiveMapWriter map(m_output);
    map.key(u"kind").text(attachment->kindName());
    map.key(u"properties");
    writeMap(attachment->archivedProperties(), depth + 1);
    map.finish();
}

// By its calendar fields rather than a day count, so the archive does not
// depend on an epoch.
void ArchiveWriter::writeCalendarDate(const QVariant &value)
{
    const auto date = value.value<CalendarDate>();
    if (date.isNull())
        failArchive(QStringLiteral("a null date has no archived form"));
    m_output.tag(ArchiveTag::CalendarDate);
    ArchiveMapWriter map(m_output);
    map.key(u"year").integer(date.yearOfCommonEra());
    map.key(u"month").integer(date.monthOfYear());
    map.key(u"day").integer(date.dayOfMonth());
    map.key(u"hour").integer(date.hourOfDay());
    map.key(u"minute").integer(date.minuteOfHour());
    map.key(u"second").integer(date.secondOfMinute());
    map.finish();
}

void ArchiveWriter::writeMap(const QVariantMap &map, int depth)
{
    if (depth > m_maxDepth)
        failArchive(QStringLiteral("values nest deeper than %1 levels").arg(m_maxDepth));
    ArchiveMapWriter writer(m_output);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        writer.key(it.key());
        write(it.value(), depth + 1);
    }
    writer.finish();
}
