/*
 * Turns a packed type code into its four characters, highest byte first, and builds hunks as an
 * offset and length into the shared file bytes.
 */
#include "exchange/legacy/readers/OV4Hunk.h"

#include "exchange/legacy/readers/MacRomanText.h"

#include <array>

QString fourCharCodeText(quint32 code)
{
    const std::array<char, 4> bytes = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return macRomanText(QByteArrayView(bytes.data(), bytes.size()));
}

OV4Hunk::OV4Hunk(quint32 type, quint32 id, quint32 offset, const QByteArray &contents, qsizetype length)
    : m_type(type), m_id(id), m_offset(offset), m_contents(contents), m_length(length)
{
}
