#include "exchange/eventfile/EventFileText.h"

#include "exchange/legacy/readers/MacRomanText.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <utility>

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

// Classic Mac OS ended lines with CR alone; Windows ends them with CR LF,
// every other system with LF.
bool hasClassicMacLineEnds(QByteArrayView bytes)
{
    return bytes.contains('\r') && !bytes.contains('\n');
}

// Bytes Windows-1252 has no character for, which Mac OS Roman reads as the
// letters Å, ç, è, ê and ù.
bool hasBytesOnlyMacRomanReads(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) {
        const auto code = uchar(byte);
        return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
    });
}

} // namespace

QString EventFileText::decode(QByteArrayView bytes)
{
    if (std::optional<QString> text = unicodeText(bytes))
        return *text;
    if (hasClassicMacLineEnds(bytes) || hasBytesOnlyMacRomanReads(bytes))
        return macRomanText(bytes);
    QStringDecoder windows("windows-1252", QStringConverter::Flag::Stateless);
    return windows.decode(bytes);
}

QString EventFileText::decodePreviousVersionFile(QByteArrayView bytes)
{
    // Not value_or: its argument, a second copy of the whole file's text,
    // would be decoded even for a file in Unicode.
    if (std::optional<QString> text = unicodeText(bytes))
        return *std::move(text);
    return macRomanText(bytes);
}
