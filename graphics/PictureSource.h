#pragma once

#include "platform/files/FileReference.h"

#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include <optional>

// A picture drawn by name rather than by its pixels: drawings, and the
// recordings of drawings, refer to it, and its pixels are asked for where it
// is drawn, at the size the output shows it at. So the pixels in memory are
// those output shows, however large the picture's file and however many
// recordings name it, and a PDF can take a photo's file as it is, decoding
// nothing but what the check of the file needs.
class PictureSource
{
public:
    // A JPEG file a picture was read from, as it was then, and how the
    // picture is turned from the file's frame.
    struct PhotoFile
    {
        FileReference file;
        FileStamp stamp;
        QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;
    };

    virtual ~PictureSource() = default;

    // In pixels, as shown.
    virtual QSize pixelSize() const = 0;
    // Its file when that is a JPEG file: a photo, lossy already, which a
    // PDF keeps as JPEG.
    virtual std::optional<PhotoFile> photoFile() const = 0;
    // The whole picture as shown, with at least `wanted` pixels each way
    // where it has them: kept from an earlier drawing, else decoded now.
    // Null when the picture cannot be read (its owner tells why).
    virtual QImage pixelsFor(const QSize &wanted) const = 0;
    // What the screen has of a picture now: its pixels, or none while they
    // are decoded, or none because they cannot be.
    struct ShownNow
    {
        QImage pixels;
        bool unreadable = false;
    };
    // The same pixels when kept; otherwise they are decoded off the main
    // thread, and the picture's owners told when they arrive: the screen
    // never waits on a decoding.
    virtual ShownNow pixelsSoon(const QSize &wanted) const = 0;
};
