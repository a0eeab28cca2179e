#include "graphics/ImageEncoding.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

QByteArray encodedImage(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return !image.isNull() && writer.write(image) ? data : QByteArray();
}
