#include "graphics/BoxBlur.h"

#include <QPainter>
#include <QPainterPath>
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

// The three boxes, each along the rows and then down the columns.
QImage boxedThrice(const QImage &mask, const BoxBlur &blur)
{
    QImage boxed = mask;
    for (const int halfWidth : blur.halfWidths())
        if (halfWidth > 0)
            boxed = boxedAlong(boxedAlong(boxed, halfWidth, Qt::Horizontal), halfWidth, Qt::Vertical);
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
            QImage blurred = mask;
            blur.blurAlphaMask(blurred);
            EXPECT_EQ(blurred, boxedThrice(mask, blur));
        }
    }
}

// A mask of long runs of alike rows and columns (a large outline between its
// corners) is blurred as a few of their lines, and gives what the whole mask
// gives: runs inside the mask and at its edges, a little and far longer than
// the lines kept, of rows, of columns and of both.
TEST(BoxBlurTest, RunsOfAlikeLinesBlurAsTheWholeMaskDoes)
{
    const auto outline = [](const QSize &size, const QRectF &rect, qreal radius, qreal frame) {
        QImage mask(size, QImage::Format_Alpha8);
        mask.fill(0);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        painter.fillPath(path, QColor(0, 0, 0, 200));
        if (frame > 0)
            painter.strokePath(path, QPen(Qt::black, frame));
        return mask;
    };
    // Every row (or column) the same speckled line.
    const auto repeated = [](const QSize &size, Qt::Orientation alike) {
        const QImage line = stretchesAndSpecks(alike == Qt::Vertical ? QSize(size.width(), 1) : QSize(1, size.height()), 7);
        QImage mask(size, QImage::Format_Alpha8);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                mask.scanLine(y)[x] = alike == Qt::Vertical ? line.constScanLine(0)[x] : line.constScanLine(y)[0];
        return mask;
    };
    for (const qreal radius : {1.0, 2.5, 7.0, 12.0}) {
        const BoxBlur blur(radius);
        const int kept = 2 * blur.reach() + 1;
        // Speckled, with a band of alike rows a little longer than the blur
        // keeps of it.
        QImage band = stretchesAndSpecks(QSize(45, kept + 70), 11);
        for (int y = 12; y < 12 + kept + 40; ++y)
            std::copy_n(band.constScanLine(11), band.width(), band.scanLine(y));
        const struct
        {
            const char *name;
            QImage mask;
        } cases[] = {
            {"a rounded outline", outline({140, 100}, QRectF(20.3, 15.6, 100, 70), 9.5, 0)},
            {"a framed outline", outline({160, 120}, QRectF(30, 30.5, 97.2, 61), 20, 3)},
            {"alike rows to the edges", repeated({37, 90}, Qt::Vertical)},
            {"alike columns to the edges", repeated({90, 37}, Qt::Horizontal)},
            {"a band a little longer than kept", band},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", radius " << radius);
            QImage blurred = c.mask;
            blur.blurAlphaMask(blurred);
            EXPECT_EQ(blurred, boxedThrice(c.mask, blur));
        }
    }
}
