#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Reads big-endian numbers from bytes that came from outside. Every read is
// checked against the end: one that would pass it reads nothing, answers 0,
// leaves the position where it was and marks the cursor as overrun, so a
// record is read field by field and checked once at its end.
class BigEndianCursor
{
public:
    explicit BigEndianCursor(QByteArrayView data, qsizetype position = 0);

    QByteArrayView data() const { return m_data; }
    qsizetype position() const { return m_position; }
    // Bytes from the position to the end; 0 when the position lies past it.
    qsizetype bytesLeft() const;
    // Every read so far stayed inside the data.
    bool ok() const { return !m_overrun; }

    quint8 uint8();
    quint16 uint16();
    qint16 int16() { return qint16(uint16()); }
    quint32 uint32();
    qint32 int32() { return qint32(uint32()); }
    // `count` bytes; empty (and overrun) when fewer are left or count is negative.
    QByteArrayView bytes(qsizetype count);
    bool skip(qsizetype count);
    // A length as a signed 32-bit number, then that many bytes. A negative
    // length, or one longer than what is left, is an overrun.
    QByteArrayView handle();
    // Moves to an even position, as word-aligned data needs.
    void alignToWord();

private:
    bool take(qsizetype count);

    QByteArrayView m_data;
    qsizetype m_position;
    bool m_overrun = false;
};
