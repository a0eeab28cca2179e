#pragma once

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>
#include <QTransform>

#include <optional>

class FileReference;
struct FileStamp;
class QImage;

// The JPEG files pictures were read from, so that output which takes JPEG
// data (a PDF) can carry a photo's own bytes instead of its pixels made
// over. A picture is known by its pixels (its cache key): a copy shares
// them, a picture made from it (scaled, cropped, converted) does not. Safe
// from any thread.
namespace JpegPictureSources {

// A whole JPEG file's bytes as a PDF takes them: 8 bits a sample, one
// (grey) or three (colour) samples a pixel, in a baseline or progressive
// frame of `size` pixels, up to its end of image.
struct JpegFile
{
    QByteArray bytes;
    QSize size;
    int components = 0;
};

// The file a picture was read from, and how the picture was turned from the
// file's frame (the orientation a phone or camera names in it).
struct PhotoFile
{
    JpegFile jpeg;
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;

    // Maps the frame's pixels onto the picture's, as the picture was turned
    // when read.
    QTransform frameToPicture() const;
};

// `picture` holds the pixels of the JPEG `file`, read when it had `stamp`,
// turned from the file's frame by `orientation` (QImageReader::transformation()).
void remember(const QImage &picture, const FileReference &file, const FileStamp &stamp,
              QImageIOHandler::Transformations orientation);

// The file `picture` was read from, when it is still as it was read, is a
// whole JPEG a PDF takes and has the picture's pixels; nothing otherwise.
std::optional<PhotoFile> fileOf(const QImage &picture);
// Whether `picture` was read from a JPEG file: a photo, already lossy.
bool isFromJpegFile(const QImage &picture);

// The JPEG data a PDF takes whole, or nothing: nothing for a file cut off
// or with a marker out of place, which readers decode in part if at all
// and some printers stop on.
std::optional<JpegFile> frameOf(QByteArray bytes);

} // namespace JpegPictureSources
