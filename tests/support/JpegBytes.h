#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

// JPEG files made, and damaged inside their coded data, as tests need them.
namespace JpegBytes {

// The picture as a JPEG file, its scans progressive or not.
inline QByteArray of(const QImage &picture, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    return writer.write(picture) ? bytes : QByteArray();
}

// Where the first scan's coded data start, past its header.
inline qsizetype firstScanData(const QByteArray &bytes)
{
    const qsizetype scan = bytes.indexOf(QByteArray("\xff\xda", 2));
    return scan + 2 + ((uchar(bytes.at(scan + 2)) << 8) | uchar(bytes.at(scan + 3)));
}

// `bytes` with `inserted` put in the middle of the first scan's coded data,
// between two whole bytes of it.
inline QByteArray withinFirstScan(const QByteArray &bytes, const QByteArray &inserted)
{
    const qsizetype coded = firstScanData(bytes);
    qsizetype at = (coded + bytes.indexOf(char(0xff), coded)) / 2;
    while (bytes.at(at - 1) == char(0xff))
        ++at;
    return bytes.first(at) + inserted + bytes.sliced(at);
}

// The file with its first quantisation table naming a table no file may:
// its header reads, its pixels never do.
inline QByteArray withUnreadableTable(QByteArray bytes)
{
    bytes[bytes.indexOf(QByteArray("\xff\xdb", 2)) + 4] = char(0x07);
    return bytes;
}

} // namespace JpegBytes
