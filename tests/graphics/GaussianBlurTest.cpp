#include "graphics/GaussianBlur.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Solid shapes of every level on a clear mask, with lone pixels at every
// distance from their edges: equal stretches and edges side by side.
QImage shapesAndSpecks(const QSize &size)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    QRandomGenerator random(7);
    for (int shape = 0; shape < 12; ++shape) {
        const int x = random.bounded(size.width());
        const int y = random.bounded(size.height());
        const QRect rect(x, y, 1 + random.bounded(40), 1 + random.bounded(12));
        const uchar level = shape % 3 == 0 ? 255 : uchar(random.bounded(1, 256));
        for (int row = rect.top(); row <= std::min(rect.bottom(), size.height() - 1); ++row)
            std::fill_n(mask.scanLine(row) + rect.left(), std::min(rect.right(), size.width() - 1) - rect.left() + 1,
                        level);
    }
    for (int speck = 0; speck < 60; ++speck)
        mask.scanLine(random.bounded(size.height()))[random.bounded(size.width())] = uchar(random.bounded(1, 256));
    return mask;
}

QImage blurred(QImage mask, const GaussianBlur &blur)
{
    blur.blurAlphaMask(mask);
    return mask;
}

} // namespace

// The kernel is the same either way, so a blur of a mirrored mask is the
// mirror of its blur, to the level: a sum cut short, or skipped where its
// window is not all one level, on either side of a pixel shows.
TEST(GaussianBlurTest, AMirroredMaskBlursToTheMirrorOfItsBlur)
{
    const QImage mask = shapesAndSpecks(QSize(97, 61));
    for (const qreal deviation : {0.5, 0.8, 1.04, 2.5, 4.2}) {
        SCOPED_TRACE(testing::Message() << "deviation " << deviation);
        const GaussianBlur blur(deviation);
        const QImage once = blurred(mask, blur);
        EXPECT_NE(once, mask);
        EXPECT_EQ(blurred(mask.mirrored(true, false), blur), once.mirrored(true, false)) << "side to side";
        EXPECT_EQ(blurred(mask.mirrored(false, true), blur), once.mirrored(false, true)) << "upside down";
    }
}

// Levels spread, and none is lost or made: a full mask stays full, a lone
// pixel's blur sums to about its level, each side alike.
TEST(GaussianBlurTest, ALonePixelSpreadsEvenlyAndAFullMaskStaysFull)
{
    const GaussianBlur blur(1.5);
    QImage full(20, 20, QImage::Format_Alpha8);
    full.fill(255);
    const QImage fullBlurred = blurred(full, blur);
    const int reach = blur.reach();
    EXPECT_EQ(fullBlurred.copy(reach, reach, 20 - 2 * reach, 20 - 2 * reach),
              full.copy(reach, reach, 20 - 2 * reach, 20 - 2 * reach));
    EXPECT_LT(fullBlurred.constScanLine(0)[0], 255) << "clear beyond its edges";

    QImage lone(31, 31, QImage::Format_Alpha8);
    lone.fill(0);
    lone.scanLine(15)[15] = 255;
    const QImage spread = blurred(lone, blur);
    int total = 0;
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x)
            total += spread.constScanLine(y)[x];
    EXPECT_NEAR(total, 255, 20);
    EXPECT_GT(spread.constScanLine(15)[15 + 2], 0);
    EXPECT_EQ(spread.constScanLine(15)[15 + 2], spread.constScanLine(15 - 2)[15]);
    EXPECT_EQ(spread.constScanLine(15)[15 + reach + 1], 0);
}
