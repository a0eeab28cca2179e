/*
 * Checks the conversion between dots per inch, the whole dots per metre a QImage stores and the
 * picture's size in points. The two sides are set and read apart from each other.
 */
#include "widgets/images/ImageResolution.h"

#include "support/LogCapture.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

TEST(ImageResolutionTest, ResolutionAndPointSizeFollowEachOther)
{
    QImage picture(300, 200, QImage::Format_ARGB32);
    setdpiX(picture, 300);
    setdpiY(picture, 72);
    EXPECT_EQ(dpiX(picture), 300.0f);
    EXPECT_EQ(dpiY(picture), 72.0f);
    // Points are pixels x 72 / resolution: 300 x 72 / 300 = 72 across and 200 x 72 / 72 = 200
    // down.
    EXPECT_EQ(imagePointSize(picture), QSizeF(72, 200));

    setdpiX(picture, 150);
    EXPECT_EQ(dpiX(picture), 150.0f);
    EXPECT_EQ(imagePointSize(picture), QSizeF(144, 200)); // the other side stays
}

TEST(ImageResolutionTest, SetResolutionSurvivesTheFile)
{
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    setdpiX(picture, 150);
    setdpiY(picture, 300);
    QByteArray bytes;
    QBuffer file(&bytes);
    ASSERT_TRUE(picture.save(&file, "PNG"));
    const QImage read = QImage::fromData(bytes, "PNG");
    // 150 per inch is 5905.5 per metre, which a whole number cannot hold, so reading has to round
    // back to 150.
    EXPECT_EQ(dpiX(read), 150.0f);
    EXPECT_EQ(dpiY(read), 300.0f);
}

TEST(ImageResolutionTest, ResolutionsThatCannotBeStoredLeaveThePictureAlone)
{
    QImage picture(100, 100, QImage::Format_ARGB32);
    setdpiX(picture, 144);
    const LogCapture log;
    // 60,000,000 per inch is over 2.3 billion per metre, more than an int holds. Three values
    // through two setters make the six log lines.
    for (const int dpi : {0, -72, 60'000'000}) {
        setdpiX(picture, dpi);
        setdpiY(picture, dpi);
    }
    EXPECT_EQ(dpiX(picture), 144.0f);
    EXPECT_EQ(log.linesContaining(QStringLiteral("setdpi")).size(), 6);

    // A stored value no whole resolution rounds to reads as it is.
    picture.setDotsPerMeterX(4000);
    // 4000 x 0.0254 = 101.6.
    EXPECT_FLOAT_EQ(dpiX(picture), 101.6f);
    picture.setDotsPerMeterX(-5);
    EXPECT_EQ(dpiX(picture), 72.0f);
}
