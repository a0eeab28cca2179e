#pragma once

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>
#include <QTransform>

#include <optional>

// JPEG files a PDF can take as they are, so that a photo goes into one as
// its own bytes instead of its pixels made over.
namespace JpegFrames {

// A whole JPEG file as a PDF takes it: 8 bits a sample, one (grey) or three
// (colour) samples a pixel, in a baseline or progressive frame of `size`
// pixels, its first `length` bytes up to its end of image.
struct WholeFile
{
    QSize size;
    int components = 0;
    qsizetype length = 0;
};

// The file's frame when it is one a PDF takes whole; nothing for a file cut
// off, with a marker out of place, a scan without coded data, or coded data
// that decode with a fault (a marker or the end in the middle of a scan):
// readers decode such a file in part if at all, complain of it, and some
// printers stop on it. Decodes the file at an eighth of its size, as far as
// the check needs.
std::optional<WholeFile> wholeFileOf(const QByteArray &bytes);

// Maps the pixels of a frame of `frame` onto the picture's, turned from it
// by `orientation` as QImageReader turns a picture.
QTransform frameToPicture(const QSize &frame, QImageIOHandler::Transformations orientation);

} // namespace JpegFrames
