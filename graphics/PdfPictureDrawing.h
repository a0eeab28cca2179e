#pragma once

#include <Qt>

class QImage;
class QPainter;
class QRectF;

// Draws `source` of a picture into `target` as QPainter::drawImage does,
// choosing how a PDF keeps it. A photo (a picture read from a JPEG file)
// without transparency goes in as JPEG data: the file's own bytes, turned on
// the page as the photo was when read, when it is drawn whole while a
// pass-through is current (PdfPhotoPassThrough) and the file is whole; else
// the pixels drawn (those a damaged file decodes to) encoded anew as JPEG at
// high quality. Any other picture
// keeps every pixel. On any other device it is a plain drawImage.
void drawPicture(QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source,
                 Qt::ImageConversionFlags conversion = Qt::AutoColor);
