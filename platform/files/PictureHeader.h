#pragma once

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>

#include <optional>

class QImageReader;
class QIODevice;

// What a picture file's header tells without its pixels being decoded:
// its format, its size in pixels as shown (turned as the file asks) and
// the resolution it records, the same as a decoding of it would give.
// Told for the formats whose resolution lies in a header (PNG, JPEG, BMP)
// or which record none (GIF, WebP); nothing for others, which only their
// decoding tells.
struct PictureHeader
{
    QByteArray format;
    QSize pixelSize;
    // 0 where the file records none.
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    // How the picture is turned from the file's frame.
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;

    // Read from `device`, at its start, through `reader`, which is set on
    // it and has read nothing yet.
    static std::optional<PictureHeader> read(QIODevice &device, QImageReader &reader);
};
