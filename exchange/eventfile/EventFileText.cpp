#include "exchange/eventfile/EventFileText.h"

#include "exchange/legacy/readers/MacRomanText.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// The encoding a text in UTF-16 or UTF-32 without a mark is in, from the
// NULs in the bytes it begins with, on the side of its byte order: the high
// byte of its characters below U+0100 (a row's digits, tabs and line ends)
// in UTF-16, the highest byte of every character in UTF-32. A text in any
// other encoding holds no NUL.
std::optional<QStringConverter::Encoding> unmarkedWideEncoding(QByteArrayView bytes)
{
    constexpr qsizetype LookedAt = 4096;
    const qsizetype units = std::min(bytes.size(), LookedAt) / 4;
    std::array<qsizetype, 4> nuls{};
    for (qsizetype at = 0; at < units * 4; ++at)
        nuls[size_t(at % 4)] += bytes[at] == '\0' ? 1 : 0;
    // Every character's highest byte is NUL in UTF-32, and nearly every
    // one's next.
    if (units > 0 && nuls[3] == units && nuls[2] * 2 > units && nuls[0] < units)
        return QStringConverter::Utf32LE;
    if (units > 0 && nuls[0] == units && nuls[1] * 2 > units && nuls[3] < units)
        return QStringConverter::Utf32BE;
    const qsizetype even = nuls[0] + nuls[2];
    const qsizetype odd = nuls[1] + nuls[3];
    if (odd * 2 > units && even * 4 < odd)
        return QStringConverter::Utf16LE;
    if (even * 2 > units && odd * 4 < even)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// The text when its mark or its bytes show a Unicode encoding.
std::optional<QString> unicodeText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, bytes.sliced(3));
    // UTF-32's little-endian mark begins as UTF-16's does.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        return decodeWith(QStringConverter::Utf32LE, bytes.sliced(4));
    if (bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return decodeWith(QStringConverter::Utf32BE, bytes.sliced(4));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, bytes.sliced(2));
    if (const std::optional<QStringConverter::Encoding> wide = unmarkedWideEncoding(bytes))
        return decodeWith(*wide, bytes);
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
