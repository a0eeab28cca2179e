#include "exchange/eventfile/EventFileText.h"

#include "exchange/eventfile/EventFileHeader.h"
#include "exchange/legacy/readers/MacRomanText.h"

#include <QStringDecoder>

#include <optional>

namespace {

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// The text when its mark or its bytes show a Unicode encoding.
std::optional<QString> unicodeText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, bytes.sliced(2));
    QStringDecoder strict(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = strict.decode(bytes);
    if (strict.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString EventFileText::decode(QByteArrayView bytes)
{
    if (std::optional<QString> text = unicodeText(bytes))
        return *text;
    // The header lines are ASCII, so any 8-bit reading finds them.
    QString text = macRomanText(bytes);
    if (EventFileHeader::isPresent(text))
        return text;
    QStringDecoder windows("windows-1252", QStringConverter::Flag::Stateless);
    return windows.decode(bytes);
}

QString EventFileText::decodePreviousVersionFile(QByteArrayView bytes)
{
    return unicodeText(bytes).value_or(macRomanText(bytes));
}
