#include "graphics/ImageVariants.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage filled(const QSize &size, const QColor &color)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return picture;
}

// Opaque on the left half, clear on the right.
QImage halfOpaque(const QColor &color)
{
    QImage picture = filled({20, 10}, Qt::transparent);
    QPainter(&picture).fillRect(0, 0, 10, 10, color);
    return picture;
}

QRgb at(const QImage &picture, int x, int y)
{
    return picture.pixelColor(x, y).rgba();
}

} // namespace

TEST(ImageVariantsTest, StateTintsCoverOnlyTheOpaqueParts)
{
    const struct
    {
        const char *label;
        QImage (*variant)(const QImage &);
        QColor over;
        QRgb expected;
    } cases[] = {
        {"disabled", disabledImage, Qt::black, qRgb(115, 115, 115)},
        {"pressed", pressedImage, Qt::white, qRgb(179, 179, 179)},
        {"selected", selectedImage, Qt::white, qRgb(128, 128, 128)},
        {"selected, lighter", selectedImageLighter, Qt::white, qRgb(153, 153, 153)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QImage picture = halfOpaque(c.over);
        const QImage variant = c.variant(picture);
        const QColor tinted = variant.pixelColor(5, 5);
        EXPECT_NEAR(tinted.red(), qRed(c.expected), 1);
        EXPECT_EQ(tinted.alpha(), 255);
        EXPECT_EQ(qAlpha(at(variant, 15, 5)), 0);
        EXPECT_EQ(at(picture, 5, 5), c.over.rgba()); // the original is left alone
    }
    const QImage clear = pressedImage(filled({8, 8}, Qt::transparent));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(qAlpha(clear.pixel(x, y)), 0);
    EXPECT_TRUE(pressedImage(QImage()).isNull());
}

TEST(ImageVariantsTest, MonochromeUsesLumaWeightsAndKeepsAlpha)
{
    const struct
    {
        QColor color;
        int grey;
    } cases[] = {
        {Qt::red, 76}, {Qt::green, 150}, {Qt::blue, 29}, {Qt::white, 255}, {QColor(255, 0, 0, 128), 76},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.color.name(QColor::HexArgb).toStdString());
        const QColor grey = monochromeImage(filled({2, 2}, c.color)).pixelColor(1, 1);
        EXPECT_NEAR(grey.red(), c.grey, 1);
        EXPECT_EQ(grey.red(), grey.green());
        EXPECT_EQ(grey.red(), grey.blue());
        EXPECT_NEAR(grey.alpha(), c.color.alpha(), 1);
    }
}

TEST(ImageVariantsTest, FlipTurnsThePictureUpsideDown)
{
    QImage picture = filled({4, 4}, Qt::blue);
    QPainter(&picture).fillRect(0, 0, 4, 1, Qt::red);
    const QImage flipped = flipImage(picture);
    EXPECT_EQ(at(flipped, 0, 3), QColor(Qt::red).rgba());
    EXPECT_EQ(at(flipped, 0, 0), QColor(Qt::blue).rgba());
    EXPECT_EQ(at(picture, 0, 0), QColor(Qt::red).rgba());
    EXPECT_TRUE(flipImage(QImage()).isNull());
}

TEST(ImageVariantsTest, BestRepresentationPrefersExactThenNearestOnTheRightSide)
{
    const QList<QImage> representations
        = {filled({16, 16}, Qt::red), filled({32, 32}, Qt::green), filled({128, 128}, Qt::blue)};
    const QSize imageSize(32, 32);
    const struct
    {
        QSize requested;
        QSize chosen;
    } cases[] = {
        {{64, 64}, {32, 32}}, // growing: the largest smaller than asked
        {{20, 20}, {32, 32}}, // shrinking: the smallest larger than asked
        {{128, 128}, {128, 128}}, // exact
        {{16, 16}, {16, 16}},
        {{8, 8}, {16, 16}},
        {{200, 200}, {128, 128}},
        {{32, 32}, {32, 32}},
        {{1000, 1}, {32, 32}}, // by area, not by side
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested.width() << "x" << c.requested.height());
        EXPECT_EQ(kw_bestRepForSize(representations, imageSize, c.requested).size(), c.chosen);
    }
    // Nothing on the right side: the picture's own size.
    EXPECT_EQ(kw_bestRepForSize({filled({16, 16}, Qt::red), filled({64, 64}, Qt::red)}, {64, 64}, {300, 300}).size(),
              QSize(64, 64));
    EXPECT_TRUE(kw_bestRepForSize({}, imageSize, {10, 10}).isNull());

    const QImage scaled = smoothScaledImageWithSize(representations, imageSize, {48, 48});
    EXPECT_EQ(scaled.size(), QSize(48, 48));
    EXPECT_EQ(at(scaled, 24, 24), QColor(Qt::green).rgba()); // drawn from the 32 x 32 one
    EXPECT_EQ(smoothScaledImageWithSize(filled({10, 10}, Qt::red), {3, 7}).size(), QSize(3, 7));
}

TEST(ImageVariantsTest, GradientColouriseTintsOpaquePartsFromLightToDark)
{
    const QImage picture = [] {
        QImage tall = filled({10, 40}, Qt::transparent);
        QPainter(&tall).fillRect(0, 0, 5, 40, Qt::black);
        return tall;
    }();

    const QImage grey = gradientColorizeImageWithColor(picture, QColor::fromRgbF(0.5, 0.5, 0.5), 0);
    for (const int y : {1, 20, 38}) {
        const QColor pixel = grey.pixelColor(2, y);
        EXPECT_EQ(pixel.red(), pixel.green()) << y;
        EXPECT_EQ(pixel.red(), pixel.blue()) << y;
    }
    EXPECT_NEAR(grey.pixelColor(2, 0).red(), 204, 3); // brightness 0.5 + 0.3
    EXPECT_NEAR(grey.pixelColor(2, 39).red(), 116, 3); // 0.5 - 0.045
    EXPECT_EQ(qAlpha(grey.pixel(7, 20)), 0);

    const QImage blue = gradientColorizeImageWithColor(picture, QColor::fromHsvF(0.6, 0.5, 0.6), 0);
    const QColor top = blue.pixelColor(2, 0), bottom = blue.pixelColor(2, 39);
    EXPECT_GT(top.valueF(), bottom.valueF());
    EXPECT_LT(top.hsvSaturationF(), bottom.hsvSaturationF());
    EXPECT_NEAR(top.hsvHueF(), 0.6, 0.01);
}
