#include "graphics/GifEncoding.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

QImage readBack(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "gif");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

TEST(GifEncodingTest, APictureWrittenByGiflibReadsBackWithItsColoursAndTransparency)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, qRgb(200, 30, 40));
        for (int x = 20; x < 30; ++x)
            picture.setPixel(x, y, qRgb(10, 120, 250));
    }
    const std::optional<QByteArray> data = gifData(picture);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->startsWith("GIF89a"));
    const QImage back = readBack(*data);
    ASSERT_EQ(back.size(), picture.size());
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8
               && std::abs(qBlue(a) - qBlue(b)) <= 8;
    };
    EXPECT_TRUE(near(back.pixel(5, 5), qRgb(200, 30, 40)));
    EXPECT_TRUE(near(back.pixel(25, 20), qRgb(10, 120, 250)));
    EXPECT_EQ(qAlpha(back.pixel(35, 10)), 0) << "transparent stays transparent";
    EXPECT_EQ(qAlpha(back.pixel(5, 5)), 255);
}

TEST(GifEncodingTest, APictureWithoutPixelsIsRefusedWithAReason)
{
    QString error;
    EXPECT_FALSE(gifData(QImage(), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
