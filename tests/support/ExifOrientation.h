#pragma once

#include <QByteArray>
#include <QtEndian>

// A JPEG file as a phone or camera leaves it when it was held turned: the
// file's frame as the sensor saw it, and an Exif block right after the start
// of image whose orientation (1 to 8) tells viewers how to turn it upright.
inline QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    // "Exif", a big-endian TIFF header, and its first directory of one
    // entry: orientation (0x0112), one short, then no next directory.
    QByteArray exif("\xff\xe1\x00\x22"
                    "Exif\x00\x00"
                    "MM\x00\x2a\x00\x00\x00\x08"
                    "\x00\x01"
                    "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x00\x00\x00"
                    "\x00\x00\x00\x00",
                    36);
    qToBigEndian(orientation, exif.data() + 4 + 6 + 8 + 2 + 8);
    return jpeg.first(2) + exif + jpeg.sliced(2);
}
