#include "platform/archive/ArchiveOutput.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <utility>

namespace {

constexpr char CborFalse = char(0xf4);
constexpr char CborTrue = char(0xf5);
constexpr char CborNull = char(0xf6);
constexpr char CborDouble = char(0xfb);

void appendCborBigEndian(QByteArray &data, quint64 value, int byteCount)
{
    for (int shift = (byteCount - 1) * 8; shift >= 0; shift -= 8)
        data.append(char(value >> shift));
}

bool isAsciiText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAsciiText(QLatin1StringView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

} // namespace

// Room for a styled title, the longest archive written often, so that it is
// not grown byte by byte.
constexpr qsizetype TypicalArchiveSize = 512;
// A buffer grown past this by a large archive is not kept for the next one.
constexpr qsizetype LargestKeptBuffer = 64 * 1024;

namespace {

// The room of the last archive written on the thread: archives are written
// by the thousand (every new event's title), and making fresh room for each
// cost more than writing it. An archive written while another is (an
// attachment's properties) finds it taken and makes its own.
QByteArray &spareBuffer()
{
    thread_local QByteArray spare;
    return spare;
}

} // namespace

ArchiveOutput::ArchiveOutput()
    : m_data(std::exchange(spareBuffer(), QByteArray()))
{
    if (m_data.capacity() < TypicalArchiveSize)
        m_data.reserve(TypicalArchiveSize);
}

ArchiveOutput::~ArchiveOutput()
{
    if (m_data.capacity() > LargestKeptBuffer)
        return;
    m_data.resize(0);
    spareBuffer() = std::move(m_data);
}

QByteArray ArchiveOutput::take()
{
    QByteArray archive(m_data.constData(), m_data.size());
    m_data.resize(0);
    return archive;
}

void ArchiveOutput::head(MajorType majorType, quint64 argument)
{
    const auto initial = [majorType](int additional) { return char((quint8(majorType) << 5) | additional); };
    if (argument < 24) {
        m_data.append(initial(int(argument)));
    } else if (argument <= 0xff) {
        m_data.append(initial(24));
        appendCborBigEndian(m_data, argument, 1);
    } else if (argument <= 0xffff) {
        m_data.append(initial(25));
        appendCborBigEndian(m_data, argument, 2);
    } else if (argument <= 0xffffffff) {
        m_data.append(initial(26));
        appendCborBigEndian(m_data, argument, 4);
    } else {
        m_data.append(initial(27));
        appendCborBigEndian(m_data, argument, 8);
    }
}

void ArchiveOutput::null()
{
    m_data.append(CborNull);
}

void ArchiveOutput::boolean(bool value)
{
    m_data.append(value ? CborTrue : CborFalse);
}

void ArchiveOutput::integer(qint64 value)
{
    if (value >= 0)
        head(MajorType::UnsignedInteger, quint64(value));
    else
        head(MajorType::NegativeInteger, ~quint64(value)); // -1 - value
}

void ArchiveOutput::real(double value)
{
    m_data.append(CborDouble);
    appendCborBigEndian(m_data, std::bit_cast<quint64>(value), 8);
}

void ArchiveOutput::text(QStringView text)
{
    if (!isAsciiText(text)) {
        const QByteArray utf8 = text.toUtf8();
        head(MajorType::TextString, quint64(utf8.size()));
        m_data.append(utf8);
        return;
    }
    head(MajorType::TextString, quint64(text.size()));
    const qsizetype start = m_data.size();
    m_data.resize(start + text.size());
    char *out = m_data.data() + start;
    for (const QChar c : text)
        *out++ = char(c.unicode());
}

void ArchiveOutput::text(QLatin1StringView text)
{
    if (!isAsciiText(text)) {
        ArchiveOutput::text(QString(text));
        return;
    }
    head(MajorType::TextString, quint64(text.size()));
    m_data.append(text.data(), text.size());
}

void ArchiveOutput::bytes(QByteArrayView bytes)
{
    head(MajorType::ByteString, quint64(bytes.size()));
    m_data.append(bytes.data(), bytes.size());
}

void ArchiveOutput::tag(ArchiveTag tag)
{
    head(MajorType::Tag, quint64(tag));
}

void ArchiveOutput::array(qsizetype count)
{
    head(MajorType::Array, quint64(count));
}

void ArchiveOutput::map(qsizetype count)
{
    head(MajorType::Map, quint64(count));
}

void ArchiveOutput::encoded(QByteArrayView item)
{
    m_data.append(item);
}
