#pragma once

#include <QByteArray>

class QImage;

// The picture in a file format Qt writes ("png", "tiff", ...); empty when it
// cannot be written so.
QByteArray encodedImage(const QImage &image, const char *format);
