#pragma once

#include "platform/archive/ArchiveFormat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>

// The bytes of an archive as they are written, item by item, in CBOR's
// encoding: every head in its shortest form, reals always in double
// precision, arrays and maps of known length. Writing straight to bytes
// spares building a tree of values first.
class ArchiveOutput
{
public:
    ArchiveOutput();
    ~ArchiveOutput();
    ArchiveOutput(const ArchiveOutput &) = delete;
    ArchiveOutput &operator=(const ArchiveOutput &) = delete;

    void null();
    void boolean(bool value);
    void integer(qint64 value);
    void real(double value);
    void text(QStringView text);
    void text(QLatin1StringView text);
    void bytes(QByteArrayView bytes);
    // The tagged value follows.
    void tag(ArchiveTag tag);
    // The elements follow.
    void array(qsizetype count);
    // The keys and values follow; ArchiveMapWriter puts them in order.
    void map(qsizetype count);
    // One whole item written before by an output like this one.
    void encoded(QByteArrayView item);

    qsizetype size() const { return m_data.size(); }
    const QByteArray &bytesWritten() const { return m_data; }
    // The bytes, in an array of their own size; the output starts empty again.
    QByteArray take();

private:
    friend class ArchiveMapWriter;

    enum class MajorType : quint8 { UnsignedInteger, NegativeInteger, ByteString, TextString, Array, Map, Tag };
    void head(MajorType majorType, quint64 argument);

    QByteArray m_data;
};
