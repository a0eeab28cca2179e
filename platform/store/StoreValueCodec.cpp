#include "platform/store/StoreValueCodec.h"

#include "platform/store/PlainDecimal.h"
#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QStringDecoder>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

struct TypeName
{
    AttributeType type;
    const char *name;
};

constexpr std::array<TypeName, 10> typeNames{{
    {AttributeType::Bool, "bool"},
    {AttributeType::Int16, "int16"},
    {AttributeType::Int32, "int32"},
    {AttributeType::Int64, "int64"},
    {AttributeType::Float, "float"},
    {AttributeType::Double, "double"},
    {AttributeType::String, "string"},
    {AttributeType::Date, "date"},
    {AttributeType::Data, "data"},
    {AttributeType::Variant, "variant"},
}};

// XML 1.0 cannot carry most control characters, and a parser turns "\r" into
// "\n"; such strings are written as base64 of their UTF-8 form instead.
bool needsBase64(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF || c.isSurrogate())
            return true;
    }
    return false;
}

// Made as its type at once: converting a value made as another costs as
// much as reading the digits, for every integer of a file.
template<class Integer>
QVariant decodeInteger(QStringView text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
        return {};
    return QVariant::fromValue(Integer(value));
}

} // namespace

QString StoreValueCodec::typeName(AttributeType type)
{
    for (const TypeName &entry : typeNames) {
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

bool StoreValueCodec::typeFromName(QStringView name, AttributeType *type)
{
    for (const TypeName &entry : typeNames) {
        if (name == QLatin1StringView(entry.name)) {
            *type = entry.type;
            return true;
        }
    }
    return false;
}

bool StoreValueCodec::normalize(AttributeType type, QVariant &value)
{
    if (!value.isValid())
        return true;
    const int id = value.typeId();
    const bool numeric = id == QMetaType::Bool || id == QMetaType::Int || id == QMetaType::UInt
        || id == QMetaType::LongLong || id == QMetaType::ULongLong || id == QMetaType::Short
        || id == QMetaType::UShort || id == QMetaType::Float || id == QMetaType::Double
        || id == QMetaType::Long || id == QMetaType::ULong || id == QMetaType::Char
        || id == QMetaType::SChar || id == QMetaType::UChar;
    switch (type) {
    case AttributeType::Bool:
        return numeric && value.convert(QMetaType::fromType<bool>());
    case AttributeType::Int16:
        return numeric && value.convert(QMetaType::fromType<qint16>());
    case AttributeType::Int32:
        return numeric && value.convert(QMetaType::fromType<qint32>());
    case AttributeType::Int64:
        return numeric && value.convert(QMetaType::fromType<qint64>());
    case AttributeType::Float:
        return numeric && value.convert(QMetaType::fromType<float>());
    case AttributeType::Double:
        return numeric && value.convert(QMetaType::fromType<double>());
    // Null strings and data (a typed setter given "nothing") mean no value.
    case AttributeType::String:
        if (id == QMetaType::QString && static_cast<const QString *>(value.constData())->isNull())
            value = QVariant();
        return !value.isValid() || id == QMetaType::QString;
    case AttributeType::Date:
        if (value.metaType() != QMetaType::fromType<CalendarDate>())
            return false;
        // A null date stands for "no date".
        if (value.value<CalendarDate>().isNull())
            value = QVariant();
        return true;
    case AttributeType::Data:
        if (id == QMetaType::QByteArray && static_cast<const QByteArray *>(value.constData())->isNull())
            value = QVariant();
        return !value.isValid() || id == QMetaType::QByteArray;
    case AttributeType::Variant:
        return true;
    }
    return false;
}

QString StoreValueCodec::encode(AttributeType type, const QVariant &value, bool *base64)
{
    *base64 = false;
    switch (type) {
    case AttributeType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case AttributeType::Int16:
    case AttributeType::Int32:
    case AttributeType::Int64:
        return QString::number(value.toLongLong());
    case AttributeType::Float:
        return QString::number(value.toFloat(), 'g', std::numeric_limits<float>::max_digits10);
    case AttributeType::Double:
        return QString::number(value.toDouble(), 'g', std::numeric_limits<double>::max_digits10);
    case AttributeType::Date: {
        // "%Y%m%d%H%M%S": the zone-less wall clock, seconds included.
        const CalendarDate date = value.value<CalendarDate>();
        return QString::asprintf("%04d%02d%02d%02d%02d%02d", date.yearOfCommonEra(), date.monthOfYear(),
                                 date.dayOfMonth(), date.hourOfDay(), date.minuteOfHour(), date.secondOfMinute());
    }
    case AttributeType::String: {
        const QString text = value.toString();
        if (!needsBase64(text))
            return text;
        *base64 = true;
        return QString::fromLatin1(text.toUtf8().toBase64());
    }
    case AttributeType::Data:
        *base64 = true;
        return QString::fromLatin1(value.toByteArray().toBase64());
    case AttributeType::Variant:
        break;
    }
    return {};
}

namespace {

char16_t codeUnit(QChar character)
{
    return character.unicode();
}

char16_t codeUnit(char byte)
{
    return uchar(byte);
}

QByteArray latin1Of(QStringView text)
{
    return text.toLatin1();
}

QByteArray latin1Of(QByteArrayView text)
{
    return text.toByteArray();
}

// The bytes of well-formed base64 as the store writes it (the standard
// alphabet, its length a multiple of four, padded with "="), decoded straight
// into `bytes`, sized to them; anything else goes to Qt's decoder, which
// says whether it is base64 at all. A document's styled titles are such
// texts, one each. Of UTF-16 text or of a file's UTF-8 bytes, which are
// base64 only while they are ASCII.
template<class Text>
bool decodeBase64Into(Text text, QByteArray &bytes)
{
    static constexpr auto values = [] {
        std::array<qint8, 128> table{};
        table.fill(-1);
        const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int index = 0; index < 64; ++index)
            table[size_t(alphabet[index])] = qint8(index);
        return table;
    }();
    const qsizetype size = text.size();
    const auto isPad = [&text](qsizetype at) { return codeUnit(text[at]) == u'='; };
    const qsizetype padding = size > 0 && isPad(size - 1) ? (size > 1 && isPad(size - 2) ? 2 : 1) : 0;
    bool wellFormed = size % 4 == 0;
    if (wellFormed) {
        bytes.resize(size / 4 * 3 - padding);
        // Written through its pointer: the array's own operator[] asks
        // whether it is shared for every byte.
        char *written = bytes.data();
        const auto valueAt = [&text](qsizetype at) {
            const char16_t unit = codeUnit(text[at]);
            return unit < 128 ? int(values[unit]) : -1;
        };
        // A group of four at a time: one test of the four values, no test
        // of the place in the group for each.
        const qsizetype wholeGroups = (size - padding) / 4 * 4;
        qsizetype at = 0;
        for (; at < wholeGroups && wellFormed; at += 4) {
            const int first = valueAt(at);
            const int second = valueAt(at + 1);
            const int third = valueAt(at + 2);
            const int fourth = valueAt(at + 3);
            wellFormed = (first | second | third | fourth) >= 0;
            const quint32 group = quint32(first) << 18 | quint32(second) << 12 | quint32(third) << 6 | quint32(fourth);
            *written++ = char(group >> 16);
            *written++ = char(group >> 8);
            *written++ = char(group);
        }
        // The last group, short of its padding.
        if (wellFormed && padding > 0) {
            quint32 group = 0;
            for (; at < size - padding && wellFormed; ++at) {
                const int value = valueAt(at);
                wellFormed = value >= 0;
                group = group << 6 | quint32(value);
            }
            group <<= 6 * padding;
            *written++ = char(group >> 16);
            if (padding == 1)
                *written++ = char(group >> 8);
        }
    }
    if (wellFormed)
        return true;
    auto decoded = QByteArray::fromBase64Encoding(latin1Of(text), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    // Decoded in the text's own buffer, a third larger than the bytes: a
    // document keeps thousands of these.
    decoded.decoded.squeeze();
    bytes = std::move(decoded.decoded);
    return true;
}

template<class Text>
std::optional<QByteArray> decodedBase64(Text text)
{
    QByteArray bytes;
    return decodeBase64Into(text, bytes) ? std::optional<QByteArray>(std::move(bytes)) : std::nullopt;
}

template<class Integer>
std::optional<QVariant> decodePlainInteger(QByteArrayView text)
{
    const std::optional<qint64> value = plainDecimal<qint64>(text);
    if (!value)
        return std::nullopt;
    if (*value > std::numeric_limits<Integer>::max())
        return QVariant();
    return QVariant::fromValue(Integer(*value));
}

} // namespace

QVariant StoreValueCodec::decode(AttributeType type, QStringView text, bool base64)
{
    if (base64 && type != AttributeType::String && type != AttributeType::Data)
        return {};
    switch (type) {
    case AttributeType::Bool:
        if (text == u"1")
            return true;
        if (text == u"0")
            return false;
        return {};
    case AttributeType::Int16:
        return decodeInteger<qint16>(text);
    case AttributeType::Int32:
        return decodeInteger<qint32>(text);
    case AttributeType::Int64:
        return decodeInteger<qint64>(text);
    case AttributeType::Float: {
        bool ok = false;
        const float value = text.toFloat(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    case AttributeType::Double: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    case AttributeType::Date: {
        if (text.size() != 14)
            return {};
        int fields[6];
        const int widths[6] = {4, 2, 2, 2, 2, 2};
        qsizetype at = 0;
        for (int i = 0; i < 6; ++i) {
            bool ok = false;
            fields[i] = text.mid(at, widths[i]).toInt(&ok);
            if (!ok || !text.mid(at, widths[i]).front().isDigit())
                return {};
            at += widths[i];
        }
        const CalendarDate date(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        return date.isNull() ? QVariant() : QVariant::fromValue(date);
    }
    case AttributeType::String: {
        // An empty string is a value, unlike no string at all.
        if (!base64)
            return text.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(text.toString());
        const std::optional<QByteArray> decoded = decodedBase64(text);
        if (!decoded)
            return {};
        // A leading U+FEFF is the text's own, not a byte-order mark to drop.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return QVariant(QString(utf8(*decoded)));
    }
    case AttributeType::Data: {
        const std::optional<QByteArray> decoded = decodedBase64(text);
        return decoded ? QVariant(*decoded) : QVariant();
    }
    case AttributeType::Variant:
        break;
    }
    return {};
}

bool StoreValueCodec::decodeBase64(QByteArrayView utf8, QByteArray &bytes)
{
    return decodeBase64Into(utf8, bytes);
}

std::optional<QVariant> StoreValueCodec::decodePlain(AttributeType type, QByteArrayView utf8, bool base64)
{
    if (base64 && type != AttributeType::String && type != AttributeType::Data)
        return QVariant();
    switch (type) {
    case AttributeType::Bool:
        if (utf8 == "1")
            return QVariant(true);
        if (utf8 == "0")
            return QVariant(false);
        return std::nullopt;
    case AttributeType::Int16:
        return decodePlainInteger<qint16>(utf8);
    case AttributeType::Int32:
        return decodePlainInteger<qint32>(utf8);
    case AttributeType::Int64:
        return decodePlainInteger<qint64>(utf8);
    case AttributeType::Data: {
        const std::optional<QByteArray> decoded = decodedBase64(utf8);
        return decoded ? QVariant(*decoded) : QVariant();
    }
    case AttributeType::Float:
    case AttributeType::Double:
    case AttributeType::String:
    case AttributeType::Date:
    case AttributeType::Variant:
        break;
    }
    return std::nullopt;
}
