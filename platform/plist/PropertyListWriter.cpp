#include "platform/plist/PropertyListWriter.h"

#include "platform/plist/PropertyList.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// XML 1.0 cannot carry most control characters, not even as character
// references, nor unpaired surrogates.
bool isXmlText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()
                   || (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
                   || c.unicode() >= 0xFFFE) {
            return false;
        }
    }
    return true;
}

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString dateText(const QDateTime &date)
{
    const QDateTime utc = date.toUTC();
    const QString format = utc.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")
                                             : QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");
    return utc.toString(format);
}

} // namespace

PropertyListWriter::PropertyListWriter()
    : m_xml(&m_output)
{
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(-1);
}

std::optional<QByteArray> PropertyListWriter::write(const QVariant &value, PropertyListError *error)
{
    m_xml.writeStartDocument();
    m_xml.writeStartElement(QStringLiteral("plist"));
    m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    const bool written = writeValue(value, 1);
    m_xml.writeEndElement();
    m_xml.writeEndDocument();
    if (written && m_xml.hasError())
        fail(QStringLiteral("the XML writer failed"));
    if (!written || m_xml.hasError()) {
        if (error)
            *error = m_error;
        return std::nullopt;
    }
    return m_output;
}

bool PropertyListWriter::writeValue(const QVariant &value, int depth)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return writeDictionary(value.toMap(), depth);
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return writeArray(value.toList(), depth);
    case QMetaType::QString:
        return writeTextElement(QStringLiteral("string"), value.toString());
    case QMetaType::Bool:
        m_xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return true;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        m_xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        return true;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return fail(QStringLiteral("the integer %1 is too large").arg(value.toULongLong()));
        m_xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
        return true;
    case QMetaType::Float:
    case QMetaType::Double:
        m_xml.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
        return true;
    case QMetaType::QByteArray:
        m_xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        return true;
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return fail(QStringLiteral("an invalid date has no property-list form"));
        m_xml.writeTextElement(QStringLiteral("date"), dateText(value.toDateTime()));
        return true;
    default:
        return fail(QStringLiteral("a value of type %1 has no property-list form")
                        .arg(QString::fromLatin1(value.isValid() ? value.typeName() : "null")));
    }
}

bool PropertyListWriter::writeDictionary(const QVariantMap &dictionary, int depth)
{
    if (depth > PropertyList::MaximumDepth)
        return fail(QStringLiteral("containers are nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
    m_xml.writeStartElement(QStringLiteral("dict"));
    // QVariantMap iterates in key order, which is the order we promise.
    for (auto entry = dictionary.cbegin(); entry != dictionary.cend(); ++entry) {
        if (!writeTextElement(QStringLiteral("key"), entry.key()) || !writeValue(entry.value(), depth + 1))
            return false;
    }
    m_xml.writeEndElement();
    return true;
}

bool PropertyListWriter::writeArray(const QVariantList &array, int depth)
{
    if (depth > PropertyList::MaximumDepth)
        return fail(QStringLiteral("containers are nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
    m_xml.writeStartElement(QStringLiteral("array"));
    for (const QVariant &element : array) {
        if (!writeValue(element, depth + 1))
            return false;
    }
    m_xml.writeEndElement();
    return true;
}

// Carriage returns go out as references: written raw, XML reading would turn
// "\r\n" into "\n".
bool PropertyListWriter::writeTextElement(const QString &element, const QString &text)
{
    if (!isXmlText(text))
        return fail(QStringLiteral("the text \"%1\" holds characters XML cannot carry").arg(text.left(40)));
    m_xml.writeStartElement(element);
    const QStringList pieces = text.split(u'\r');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            m_xml.writeEntityReference(QStringLiteral("#13"));
        if (!pieces.at(i).isEmpty())
            m_xml.writeCharacters(pieces.at(i));
    }
    m_xml.writeEndElement();
    return true;
}

bool PropertyListWriter::fail(const QString &message)
{
    if (m_error.message.isEmpty())
        m_error.message = message;
    return false;
}
