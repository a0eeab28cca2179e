#include "graphics/BoxBlur.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// One box as it is defined: each pixel the sum of the window of pixels about
// it along its row (or its column), pixels off the mask clear, divided by the
// window's width in the blur's fixed point.
QImage boxedAlong(const QImage &mask, int halfWidth, Qt::Orientation along)
{
    const int width = 2 * halfWidth + 1;
    const unsigned factor = (65536u + unsigned(width) / 2) / unsigned(width);
    QImage boxed(mask.size(), QImage::Format_Alpha8);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            unsigned sum = 0;
            for (int step = -halfWidth; step <= halfWidth; ++step) {
                const QPoint at = along == Qt::Horizontal ? QPoint(x + step, y) : QPoint(x, y + step);
                if (mask.rect().contains(at))
                    sum += mask.constScanLine(at.y())[at.x()];
            }
            boxed.scanLine(y)[x] = uchar((sum * factor + 32768u) >> 16);
        }
    return boxed;
}

// Stretches of one level and lone pixels of any level on a clear mask.
QImage stretchesAndSpecks(const QSize &size, quint32 seed)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    QRandomGenerator random(seed);
    for (int stretch = 0; stretch < 6; ++stretch) {
        const int y = random.bounded(size.height());
        const int x = random.bounded(size.width());
        const int length = 1 + random.bounded(size.width() - x);
        std::fill_n(mask.scanLine(y) + x, length, uchar(random.bounded(1, 256)));
    }
    for (int speck = 0; speck < size.width() * size.height() / 20 + 1; ++speck)
        mask.scanLine(random.bounded(size.height()))[random.bounded(size.width())] = uchar(random.bounded(1, 256));
    return mask;
}

} // namespace

// The running sums give every pixel its whole window and nothing beyond it,
// at the mask's edges too, on masks narrower and shorter than the window,
// with columns done sixteen at a time and the rest one by one, and with
// windows too wide for 16-bit sums.
TEST(BoxBlurTest, EachPassIsTheAverageOfItsWindowToTheLevel)
{
    const QSize sizes[] = {{1, 1}, {3, 2}, {2, 9}, {5, 40}, {40, 5}, {33, 17}, {97, 64}};
    for (const qreal radius : {1.0, 2.5, 4.0, 7.0, 12.0, 600.0}) {
        const BoxBlur blur(radius);
        for (const QSize &size : sizes) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << ", " << size.width() << "x" << size.height());
            const QImage mask = stretchesAndSpecks(size, quint32(size.width() * 131 + size.height()));
            QImage expected = mask;
            for (const int halfWidth : blur.halfWidths())
                if (halfWidth > 0)
                    expected = boxedAlong(boxedAlong(expected, halfWidth, Qt::Horizontal), halfWidth, Qt::Vertical);
            QImage blurred = mask;
            blur.blurAlphaMask(blurred);
            EXPECT_EQ(blurred, expected);
        }
    }
}
