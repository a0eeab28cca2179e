#pragma once

#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>

#include <atomic>
#include <variant>

class QIODevice;

// Reads JPEG files, the photos of cameras and phones, at the size they are
// drawn. The decoder scales a frame down in its inverse transform, by
// eighths, so a frame is decoded to the smallest size that has the pixels
// asked for: a 100-megapixel photo drawn a page wide costs some megabytes,
// never the 400 its every pixel would. It says what is wrong with a file:
// one it cannot decode at all (a damaged table, no frame) is refused with
// the decoder's reason, and one it decodes only in part (coded data missing,
// cut short or broken, a marker in the middle of a scan) gives the pixels
// that decode with the reason, so that it is never taken for whole.
// A picture comes out turned as its file asks (the orientation a phone or
// camera records), as Qt's reader turns it.
class JpegDecoder
{
public:
    struct Header
    {
        // The frame's size as stored, before any turn.
        QSize frameSize;
        int components = 0;
        QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;

        // The picture's size as shown.
        QSize shownSize() const;
    };

    struct Decoded
    {
        // As shown; grey for a frame of one component, else RGB32.
        QImage image;
        // Empty when the whole frame decoded without a fault; else the
        // decoder's word on the first fault.
        QString damage;
    };

    // The most pixels a picture decoded by default may have: as large as a
    // decoded picture the rest of the program keeps may be.
    static constexpr qint64 MostPixels = qint64(1) << 25;

    // The header at the device's start, or why it is none.
    static std::variant<Header, QString> readHeader(QIODevice &device);

    // The picture of the file at the device's start, with at least `wanted`
    // pixels each way as shown where the frame has them (an empty size
    // wants them all), and no more than `mostPixels`: a frame that would
    // give more at the least scale that has `wanted` is decoded smaller.
    // Why it could not be decoded otherwise; "cancelled" when `cancelled`
    // was set while it was.
    static std::variant<Decoded, QString> decode(QIODevice &device, const QSize &wanted, qint64 mostPixels = MostPixels,
                                                 const std::atomic_bool *cancelled = nullptr);
};
