/*
 * Decodes big-endian numbers and byte runs from a view it does not own, so the bytes must outlive
 * both the cursor and the views it hands out. Each read first asks one shared bounds check and
 * only then moves the position. An overrun is never cleared: later reads fail too, even where
 * bytes are left.
 */
#include "exchange/legacy/readers/BigEndianCursor.h"

BigEndianCursor::BigEndianCursor(QByteArrayView data, qsizetype position) : m_data(data), m_position(position)
{
    // A position exactly at the end is valid; only a read of one byte or more fails there.
    if (position < 0 || position > data.size())
        m_overrun = true;
}

qsizetype BigEndianCursor::bytesLeft() const
{
    return m_position >= 0 && m_position < m_data.size() ? m_data.size() - m_position : 0;
}

bool BigEndianCursor::take(qsizetype count)
{
    // Comparing with the bytes left, rather than adding count to the position, keeps a huge count
    // from overflowing.
    if (m_overrun || count < 0 || count > bytesLeft()) {
        m_overrun = true;
        return false;
    }
    return true;
}

quint8 BigEndianCursor::uint8()
{
    if (!take(1))
        return 0;
    return quint8(m_data[m_position++]);
}

quint16 BigEndianCursor::uint16()
{
    if (!take(2))
        return 0;
    const auto *bytes = reinterpret_cast<const uchar *>(m_data.data() + m_position);
    m_position += 2;
    return quint16(bytes[0] << 8 | bytes[1]);
}

quint32 BigEndianCursor::uint32()
{
    if (!take(4))
        return 0;
    const auto *bytes = reinterpret_cast<const uchar *>(m_data.data() + m_position);
    m_position += 4;
    // Each byte is widened before its shift, since a first byte of 0x80 or more would not fit a
    // signed int.
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

QByteArrayView BigEndianCursor::bytes(qsizetype count)
{
    if (!take(count))
        return {};
    const QByteArrayView taken = m_data.sliced(m_position, count);
    m_position += count;
    return taken;
}

bool BigEndianCursor::skip(qsizetype count)
{
    if (!take(count))
        return false;
    m_position += count;
    return true;
}

QByteArrayView BigEndianCursor::handle()
{
    const qint32 length = int32();
    if (!ok())
        return {};
    return bytes(length);
}

void BigEndianCursor::alignToWord()
{
    // Data that ends on an odd byte lacks only its padding.
    if (m_position % 2 != 0 && bytesLeft() > 0)
        ++m_position;
}
