#pragma once

#include <QByteArrayView>
#include <QImageIOHandler>

// The orientation an Exif block (a JPEG's APP1 segment: "Exif", two zero
// bytes, then a TIFF header and its directories) names in its first
// directory, as Qt's reader turns a picture by it; none for a block that
// names none or is no Exif block.
QImageIOHandler::Transformations orientationInExif(QByteArrayView block);
