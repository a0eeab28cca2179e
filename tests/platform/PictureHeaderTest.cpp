#include "platform/files/PictureHeader.h"
#include "support/ExifOrientation.h"
#include "support/JpegBytes.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

QByteArray saved(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QImage withResolution(int width, int height, int dotsPerMeter)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (dotsPerMeter > 0) {
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter / 2);
    }
    return image;
}

// A JPEG's JFIF density given in dots per inch (Qt writes dots per centimetre).
QByteArray inDotsPerInch(QByteArray jpeg, int dotsPerInch)
{
    const qsizetype at = jpeg.indexOf(QByteArrayView("JFIF\0", 5));
    EXPECT_GT(at, 0);
    jpeg[at + 7] = 1;
    for (const int field : {8, 10}) {
        jpeg[at + field] = char(dotsPerInch >> 8);
        jpeg[at + field + 1] = char(dotsPerInch & 0xff);
    }
    return jpeg;
}

// A JPEG that asks to be shown turned a quarter (EXIF orientation 6).
QByteArray turnedQuarter(const QByteArray &jpeg)
{
    const QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xff)).append(body);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

// What the header tells is what decoding the file tells: the size as shown
// and the resolution, whichever way the file records it; a format whose
// header does not tell is left to its decoding.
TEST(PictureHeader, TellsTheSizeAndResolutionADecodingGives)
{
    const QImage plain = withResolution(30, 20, 0);
    const QImage fine = withResolution(30, 20, 11811); // 300 dpi across
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool told;
    } cases[] = {
        {"PNG without a resolution", saved(plain, "PNG"), true},
        {"PNG at 300 dpi", saved(fine, "PNG"), true},
        {"JPEG in dots per centimetre", saved(fine, "JPEG"), true},
        {"JPEG in dots per inch", inDotsPerInch(saved(fine, "JPEG"), 150), true},
        {"JPEG turned a quarter", turnedQuarter(saved(fine, "JPEG")), true},
        {"JPEG mirrored", withExifOrientation(saved(fine, "JPEG"), 2), true},
        {"JPEG upside down", withExifOrientation(saved(fine, "JPEG"), 3), true},
        {"JPEG flipped", withExifOrientation(saved(fine, "JPEG"), 4), true},
        {"JPEG turned and mirrored", withExifOrientation(saved(fine, "JPEG"), 5), true},
        {"JPEG turned a quarter, big-endian", withExifOrientation(saved(fine, "JPEG"), 6), true},
        {"JPEG turned and flipped", withExifOrientation(saved(fine, "JPEG"), 7), true},
        {"JPEG turned three quarters", withExifOrientation(saved(fine, "JPEG"), 8), true},
        {"progressive JPEG", JpegBytes::of(fine, true), true},
        {"JPEG without a frame", saved(fine, "JPEG").first(20), false},
        {"BMP", saved(fine, "BMP"), true},
        {"WebP, which records none", saved(plain, "WEBP"), true},
        {"TIFF", saved(fine, "TIFF"), false},
        {"not a picture", QByteArray("plain text"), false},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        QBuffer file;
        file.setData(example.bytes);
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        reader.setAutoTransform(true);
        const std::optional<PictureHeader> header = PictureHeader::read(file, reader);
        ASSERT_EQ(header.has_value(), example.told);
        if (!header)
            continue;
        QBuffer again;
        again.setData(example.bytes);
        QImageReader decoder(&again);
        decoder.setAutoTransform(true);
        const QImage decoded = decoder.read();
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(header->pixelSize, decoded.size());
        // None recorded: the decoding gives the resolution of every new picture.
        const int unrecorded = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
        const auto told = [unrecorded](int header) { return header == 0 ? unrecorded : header; };
        EXPECT_EQ(told(header->dotsPerMeterX), decoded.dotsPerMeterX());
        EXPECT_EQ(told(header->dotsPerMeterY), decoded.dotsPerMeterY());
    }
}
