#include "platform/files/PictureHeader.h"

#include <QIODevice>
#include <QImageReader>

#include <cmath>

namespace {

// Chunks or segments looked through for the resolution before giving up:
// a header of more is no file a program wrote.
constexpr int MostHeaderParts = 256;

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return (quint32(uchar(bytes.at(at))) << 24) | (quint32(uchar(bytes.at(at + 1))) << 16)
           | (quint32(uchar(bytes.at(at + 2))) << 8) | quint32(uchar(bytes.at(at + 3)));
}

quint32 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return (quint32(uchar(bytes.at(at))) << 8) | quint32(uchar(bytes.at(at + 1)));
}

qint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    return qint32(quint32(uchar(bytes.at(at))) | (quint32(uchar(bytes.at(at + 1))) << 8)
                  | (quint32(uchar(bytes.at(at + 2))) << 16) | (quint32(uchar(bytes.at(at + 3))) << 24));
}

struct Resolution
{
    int x = 0;
    int y = 0;
};

// A PNG's "pHYs" chunk, which comes before the pixels ("IDAT"); only a
// resolution per metre is one (the other unit gives a shape alone).
Resolution pngResolution(QIODevice &device)
{
    qint64 at = 8; // the signature
    for (int part = 0; part < MostHeaderParts && device.seek(at); ++part) {
        const QByteArray head = device.read(8);
        if (head.size() < 8)
            break;
        const quint32 length = bigEndian32(head, 0);
        const QByteArray type = head.mid(4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "pHYs" && length >= 9) {
            const QByteArray body = device.read(9);
            if (body.size() == 9 && body.at(8) == 1) {
                const auto dots = [](quint32 value) { return value > quint32(INT_MAX) ? 0 : int(value); };
                return {dots(bigEndian32(body, 0)), dots(bigEndian32(body, 4))};
            }
            break;
        }
        at += 12 + qint64(length); // length, type, data, check
    }
    return {};
}

// A JPEG's JFIF segment, which comes first; its density is in dots per
// inch (1) or per centimetre (2), rounded down to dots per metre as the
// decoder does.
Resolution jpegResolution(QIODevice &device)
{
    constexpr uchar Marker = 0xff;
    constexpr uchar Application0 = 0xe0;
    constexpr uchar StartOfScan = 0xda;
    qint64 at = 2; // start of image
    for (int part = 0; part < MostHeaderParts && device.seek(at); ++part) {
        const QByteArray head = device.read(4);
        if (head.size() < 4 || uchar(head.at(0)) != Marker)
            break;
        const uchar marker = uchar(head.at(1));
        if (marker == Marker) {
            ++at; // fill byte
            continue;
        }
        const quint32 length = bigEndian16(head, 2);
        if (marker == StartOfScan || length < 2)
            break;
        if (marker == Application0 && length >= 14) {
            const QByteArray body = device.read(12);
            if (body.size() == 12 && body.startsWith(QByteArrayView("JFIF\0", 5))) {
                const int unit = body.at(7);
                const double perMetre = unit == 1 ? 100.0 / 2.54 : unit == 2 ? 100.0 : 0;
                return {int(perMetre * bigEndian16(body, 8)), int(perMetre * bigEndian16(body, 10))};
            }
        }
        at += 2 + qint64(length);
    }
    return {};
}

// A BMP's information header, when it is one that records a resolution.
Resolution bmpResolution(QIODevice &device)
{
    constexpr int FileHeader = 14;
    constexpr int InformationHeader = 40;
    if (!device.seek(0))
        return {};
    const QByteArray head = device.read(FileHeader + InformationHeader);
    if (head.size() < FileHeader + InformationHeader || littleEndian32(head, FileHeader) < InformationHeader)
        return {};
    return {littleEndian32(head, FileHeader + 24), littleEndian32(head, FileHeader + 28)};
}

} // namespace

std::optional<PictureHeader> PictureHeader::read(QIODevice &device, QImageReader &reader)
{
    // Asked first, while the reader can still look at the start of the file.
    const QByteArray format = reader.format();
    Resolution resolution;
    if (format == "png")
        resolution = pngResolution(device);
    else if (format == "jpeg" || format == "jpg")
        resolution = jpegResolution(device);
    else if (format == "bmp")
        resolution = bmpResolution(device);
    else if (format != "gif" && format != "webp")
        return std::nullopt;
    if (!device.seek(0))
        return std::nullopt;
    QSize size = reader.size();
    if (size.isEmpty())
        return std::nullopt;
    const QImageIOHandler::Transformations orientation = reader.transformation();
    if (orientation & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return PictureHeader{format, size, resolution.x, resolution.y, orientation};
}
