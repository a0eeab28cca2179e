#pragma once

#include <QByteArray>
#include <QSize>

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

// A JPEG file's bytes as a PDF takes them whole: 8 bits a sample, one
// (grey) or three (colour) samples a pixel, in a baseline or progressive
// frame of `size` pixels.
struct JpegFile
{
    QByteArray bytes;
    QSize size;
    int components = 0;
};

// `picture` holds the pixels of the JPEG `file` as the file has them (not
// turned by the orientation it names), read when it had `stamp`.
void remember(const QImage &picture, const FileReference &file, const FileStamp &stamp);

// The file `picture` was read from, when it is still as it was read, is a
// JPEG a PDF takes whole and has the picture's size; nothing otherwise.
std::optional<JpegFile> fileOf(const QImage &picture);
// Whether `picture` was read from a JPEG file: a photo, already lossy.
bool isFromJpegFile(const QImage &picture);

// The frame of JPEG data a PDF takes whole, or nothing.
std::optional<JpegFile> frameOf(QByteArray bytes);

} // namespace JpegPictureSources
