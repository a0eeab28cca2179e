#include "platform/plist/PropertyListReader.h"

#include "platform/plist/PropertyList.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

QString describeElement(QStringView name)
{
    return QStringLiteral("<%1>").arg(name);
}

std::optional<double> specialReal(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == u"nan" || lower == u"+nan" || lower == u"-nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity")
        return std::numeric_limits<double>::infinity();
    if (lower == u"-inf" || lower == u"-infinity")
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

} // namespace

PropertyListReader::PropertyListReader(const QByteArray &xml)
    : m_xml(xml)
{
}

std::optional<QVariant> PropertyListReader::read(PropertyListError *error)
{
    std::optional<QVariant> value = readDocument();
    if (!value && error)
        *error = m_error;
    return value;
}

std::optional<QVariant> PropertyListReader::readDocument()
{
    if (!readPrologAndRoot() || !nextMarkup())
        return std::nullopt;
    if (m_xml.isEndElement()) {
        fail(QStringLiteral("the property list holds no value"));
        return std::nullopt;
    }
    std::optional<QVariant> value = readValue(1);
    if (!value || !nextMarkup())
        return std::nullopt;
    if (!m_xml.isEndElement()) {
        fail(QStringLiteral("a property list holds exactly one value"));
        return std::nullopt;
    }
    if (!readEndOfDocument())
        return std::nullopt;
    return value;
}

// Skips the XML declaration, comments and a DOCTYPE up to the <plist> element.
bool PropertyListReader::readPrologAndRoot()
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (!m_xml.entityDeclarations().isEmpty())
                return fail(QStringLiteral("entity declarations are not allowed"));
            break;
        case QXmlStreamReader::StartElement:
            if (m_xml.name() != u"plist")
                return fail(QStringLiteral("expected <plist>, found %1").arg(describeElement(m_xml.name())));
            return true;
        case QXmlStreamReader::Invalid:
            return failFromReader();
        default:
            break;
        }
    }
    return failFromReader();
}

// Moves to the next start or end element, allowing only whitespace, comments
// and processing instructions in between.
bool PropertyListReader::nextMarkup()
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                return fail(QStringLiteral("unexpected text \"%1\"").arg(m_xml.text().trimmed().left(40)));
            break;
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("unknown entity &%1;").arg(m_xml.name()));
        case QXmlStreamReader::Invalid:
            return failFromReader();
        default:
            break;
        }
    }
    return failFromReader();
}

std::optional<QVariant> PropertyListReader::readValue(int depth)
{
    const QStringView name = m_xml.name();
    if (name == u"dict")
        return readDictionary(depth);
    if (name == u"array")
        return readArray(depth);
    if (name == u"string") {
        if (std::optional<QString> text = readText())
            return QVariant(*text);
        return std::nullopt;
    }
    if (name == u"integer")
        return readInteger();
    if (name == u"real")
        return readReal();
    if (name == u"true")
        return readBoolean(true);
    if (name == u"false")
        return readBoolean(false);
    if (name == u"data")
        return readData();
    if (name == u"date")
        return readDate();
    fail(QStringLiteral("unknown element %1").arg(describeElement(name)));
    return std::nullopt;
}

std::optional<QVariant> PropertyListReader::readDictionary(int depth)
{
    if (depth > PropertyList::MaximumDepth) {
        fail(QStringLiteral("containers are nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
        return std::nullopt;
    }
    QVariantMap dictionary;
    while (nextMarkup()) {
        if (m_xml.isEndElement())
            return QVariant(dictionary);
        if (m_xml.name() != u"key") {
            fail(QStringLiteral("expected <key> in <dict>, found %1").arg(describeElement(m_xml.name())));
            return std::nullopt;
        }
        const std::optional<QString> key = readText();
        if (!key || !nextMarkup())
            return std::nullopt;
        if (m_xml.isEndElement() || m_xml.name() == u"key") {
            fail(QStringLiteral("key \"%1\" has no value").arg(*key));
            return std::nullopt;
        }
        if (dictionary.contains(*key)) {
            fail(QStringLiteral("key \"%1\" appears twice").arg(*key));
            return std::nullopt;
        }
        std::optional<QVariant> value = readValue(depth + 1);
        if (!value)
            return std::nullopt;
        dictionary.insert(*key, std::move(*value));
    }
    return std::nullopt;
}

std::optional<QVariant> PropertyListReader::readArray(int depth)
{
    if (depth > PropertyList::MaximumDepth) {
        fail(QStringLiteral("containers are nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
        return std::nullopt;
    }
    QVariantList array;
    while (nextMarkup()) {
        if (m_xml.isEndElement())
            return QVariant(array);
        std::optional<QVariant> value = readValue(depth + 1);
        if (!value)
            return std::nullopt;
        array.append(std::move(*value));
    }
    return std::nullopt;
}

std::optional<QString> PropertyListReader::readText()
{
    const QString element = describeElement(m_xml.name());
    QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_xml.hasError()) {
        if (m_xml.error() == QXmlStreamReader::UnexpectedElementError)
            fail(QStringLiteral("%1 may only hold text").arg(element));
        else
            failFromReader();
        return std::nullopt;
    }
    return text;
}

std::optional<QVariant> PropertyListReader::readInteger()
{
    const std::optional<QString> text = readText();
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    bool ok = false;
    qint64 value = 0;
    if (trimmed.startsWith(u"0x", Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&ok, 16);
    else if (!trimmed.isEmpty() && trimmed.back().isDigit())
        value = trimmed.toLongLong(&ok, 10);
    if (!ok) {
        fail(QStringLiteral("\"%1\" is not an integer (or is out of range)").arg(trimmed.left(40)));
        return std::nullopt;
    }
    return QVariant(value);
}

std::optional<QVariant> PropertyListReader::readReal()
{
    const std::optional<QString> text = readText();
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (const std::optional<double> special = specialReal(trimmed))
        return QVariant(*special);
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        fail(QStringLiteral("\"%1\" is not a real number").arg(trimmed.left(40)));
        return std::nullopt;
    }
    return QVariant(value);
}

std::optional<QVariant> PropertyListReader::readBoolean(bool value)
{
    const std::optional<QString> text = readText();
    if (!text)
        return std::nullopt;
    if (!text->trimmed().isEmpty()) {
        fail(QStringLiteral("<%1/> must be empty").arg(value ? u"true" : u"false"));
        return std::nullopt;
    }
    return QVariant(value);
}

std::optional<QVariant> PropertyListReader::readData()
{
    const std::optional<QString> text = readText();
    if (!text)
        return std::nullopt;
    QByteArray base64 = text->toLatin1();
    base64.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        fail(QStringLiteral("<data> is not valid base64"));
        return std::nullopt;
    }
    return QVariant(*decoded);
}

std::optional<QVariant> PropertyListReader::readDate()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,3})\\d*)?Z$"));
    const std::optional<QString> text = readText();
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (match.hasMatch()) {
        const auto number = [&](int group) { return match.capturedView(group).toInt(); };
        const QString fraction = match.captured(7).leftJustified(3, u'0');
        const QDate date(number(1), number(2), number(3));
        const QTime time(number(4), number(5), number(6), fraction.toInt());
        if (date.isValid() && time.isValid())
            return QVariant(QDateTime(date, time, Qt::UTC));
    }
    fail(QStringLiteral("\"%1\" is not a date of the form YYYY-MM-DDThh:mm:ssZ").arg(trimmed.left(40)));
    return std::nullopt;
}

// After </plist> only comments, processing instructions and whitespace may follow.
bool PropertyListReader::readEndOfDocument()
{
    while (!m_xml.atEnd()) {
        if (m_xml.readNext() == QXmlStreamReader::Invalid)
            return failFromReader();
    }
    return true;
}

bool PropertyListReader::fail(const QString &message)
{
    if (m_error.message.isEmpty()) {
        m_error.line = int(qMax<qint64>(1, m_xml.lineNumber()));
        m_error.message = message;
    }
    return false;
}

bool PropertyListReader::failFromReader()
{
    if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError || !m_xml.hasError())
        return fail(QStringLiteral("the document ends before the property list is complete"));
    return fail(m_xml.errorString());
}
