#pragma once

#include <QSize>

#include <memory>

class PictureSource;
class QPainter;
class QRectF;
class QSizeF;

// Pictures drawn on paper or into a PDF keep this many pixels an inch, where
// they have them: as fine as print shows.
constexpr int PrintedPictureDotsPerInch = 300;

// Draws `picture` whole into `target`, asking it for the pixels the painter
// shows there:
// - on a recording (PageRecording), a reference to the picture, whose pixels
//   are asked for when the recording is replayed;
// - on a PDF while a pass-through is current (PdfPhotoPassThrough), a photo
//   whose file a PDF takes whole goes in as the file's own bytes, turned on
//   the page as the photo was when read;
// - otherwise the picture's pixels at the output's resolution: the device's
//   pixels, or PrintedPictureDotsPerInch on paper and in a PDF. A photo
//   goes into a PDF as JPEG at high quality (those of a damaged file as the
//   pixels it decodes to), any other picture keeping every pixel.
// False when the picture could not be read.
bool drawPictureSource(QPainter &painter, const QRectF &target, const std::shared_ptr<const PictureSource> &picture);

// The pixels each way a picture of `full` pixels needs, drawn over `target`
// in the painter's coordinates, on its device: at most `full`.
QSize pixelsShown(const QPainter &painter, const QSizeF &target, const QSize &full);
// The same drawn over `units` at `pixelsPerUnit`.
QSize pixelsAt(const QSizeF &units, qreal pixelsPerUnit, const QSize &full);
