#include "platform/files/PictureHeader.h"

#include "platform/files/ExifBlock.h"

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

// A JPEG's header, walked segment by segment up to its frame, as the
// decoder reads it: the frame's size, the JFIF segment's density (in dots
// per inch (1) or per centimetre (2), rounded down to dots per metre as the
// decoder does) and the orientation of the first Exif block. Its start is
// read in one or two reads, where Qt's reader sets up a decoder and reads
// the tables; nothing where no frame comes within it before the first scan.
std::optional<PictureHeader> jpegHeader(QIODevice &device)
{
    // As much as cameras and phones put before their frames, their Exif
    // blocks with thumbnails and makers' notes.
    constexpr qint64 MostHeaderBytes = 256 * 1024;
    constexpr uchar Marker = 0xff;
    constexpr uchar Application0 = 0xe0;
    constexpr uchar Application1 = 0xe1;
    constexpr uchar StartOfScan = 0xda;
    constexpr uchar FirstFrame = 0xc0;
    constexpr uchar LastFrame = 0xcf;
    // Numbered among the frames, but tables and a reserved marker.
    constexpr uchar HuffmanTables = 0xc4;
    constexpr uchar Reserved = 0xc8;
    constexpr uchar ArithmeticConditioning = 0xcc;
    // Most photos' headers lie within the first read.
    constexpr qint64 FirstRead = 16 * 1024;
    QByteArray start = device.read(FirstRead);
    // Whether the first `end` bytes are read, reading more when they are not.
    const auto read = [&device, &start](qsizetype end) {
        if (end > start.size() && end <= MostHeaderBytes)
            start += device.read(MostHeaderBytes - start.size());
        return end <= start.size();
    };
    PictureHeader header{QByteArrayLiteral("jpeg"), {}, 0, 0, QImageIOHandler::TransformationNone};
    bool exifSeen = false;
    qsizetype at = 2; // start of image
    for (int part = 0; part < MostHeaderParts && read(at + 4); ++part) {
        if (uchar(start.at(at)) != Marker)
            return std::nullopt;
        const uchar marker = uchar(start.at(at + 1));
        if (marker == Marker) {
            ++at; // fill byte
            continue;
        }
        const qsizetype length = qsizetype(bigEndian16(start, at + 2));
        if (marker == StartOfScan || length < 2 || !read(at + 2 + length))
            return std::nullopt;
        const QByteArrayView body = QByteArrayView(start).sliced(at + 4, length - 2);
        if (marker == Application0 && body.size() >= 12 && body.startsWith(QByteArrayView("JFIF\0", 5))) {
            const int unit = body.at(7);
            const double perMetre = unit == 1 ? 100.0 / 2.54 : unit == 2 ? 100.0 : 0;
            header.dotsPerMeterX = int(perMetre * ((uchar(body.at(8)) << 8) | uchar(body.at(9))));
            header.dotsPerMeterY = int(perMetre * ((uchar(body.at(10)) << 8) | uchar(body.at(11))));
        } else if (marker == Application1 && !exifSeen && body.startsWith(QByteArrayView("Exif\0\0", 6))) {
            header.orientation = orientationInExif(body);
            exifSeen = true;
        } else if (marker >= FirstFrame && marker <= LastFrame && marker != HuffmanTables && marker != Reserved
                   && marker != ArithmeticConditioning) {
            // Precision, then height and width.
            if (body.size() < 5)
                return std::nullopt;
            const QSize frame((uchar(body.at(3)) << 8) | uchar(body.at(4)), (uchar(body.at(1)) << 8) | uchar(body.at(2)));
            if (frame.isEmpty())
                return std::nullopt;
            header.pixelSize =
                header.orientation & QImageIOHandler::TransformationRotate90 ? frame.transposed() : frame;
            return header;
        }
        at += 2 + length;
    }
    return std::nullopt;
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
    // A photo's, by its start: walked by hand, as a page of photos reads
    // them all when it is first shown.
    if (device.peek(3) == QByteArrayView("\xff\xd8\xff", 3)) {
        const std::optional<PictureHeader> header = jpegHeader(device);
        if (!device.seek(0))
            return std::nullopt;
        return header;
    }
    // Asked first, while the reader can still look at the start of the file.
    const QByteArray format = reader.format();
    Resolution resolution;
    if (format == "png")
        resolution = pngResolution(device);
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
