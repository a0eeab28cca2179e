#include "support/RenderOutput.h"

#include "graphics/GradientFill.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage blank(const QSize &size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    return picture;
}

void expectPixel(const QImage &picture, int x, int y, QRgb expected, int within = 3)
{
    const QColor actual = picture.pixelColor(x, y);
    const QColor wanted = QColor::fromRgba(expected);
    EXPECT_NEAR(actual.red(), wanted.red(), within) << "at " << x << "," << y;
    EXPECT_NEAR(actual.green(), wanted.green(), within) << "at " << x << "," << y;
    EXPECT_NEAR(actual.blue(), wanted.blue(), within) << "at " << x << "," << y;
    EXPECT_NEAR(actual.alpha(), wanted.alpha(), within) << "at " << x << "," << y;
}

} // namespace

// The ends relative to the rectangle's centre, worked out by hand.
TEST(GradientFillTest, AxisEndsWhereItLeavesTheTurnedRectangle)
{
    const QRectF rect(20, 40, 100, 50);
    const struct
    {
        qreal rotation;
        qreal gradient;
        QPointF start;
    } cases[] = {
        {0, 0, {0, -25}},
        {0, 90, {50, 0}},
        {0, 180, {0, 25}},
        {30, 0, {12.5, -21.650635}},
        {90, 0, {25, 0}},
        {135, 0, {17.677670, 17.677670}},
        {30, 60, {50, 0}}, // turned 90 in all: level on the page, through the MinY side
        {0, 45, {25, -25}}, // leaves through the MinY side
        {0, 80, {50, -8.816349}}, // leaves through the MaxX side
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " gradient " << c.gradient);
        const auto axis = gradientAxisInRect(rect, c.rotation, c.gradient);
        ASSERT_TRUE(axis);
        const QPointF center = rect.center();
        EXPECT_NEAR(axis->p1().x() - center.x(), c.start.x(), 1e-5);
        EXPECT_NEAR(axis->p1().y() - center.y(), c.start.y(), 1e-5);
        EXPECT_NEAR(axis->p2().x() - center.x(), -c.start.x(), 1e-5);
        EXPECT_NEAR(axis->p2().y() - center.y(), -c.start.y(), 1e-5);
    }
    // Through a corner exactly, the axis still has its ends.
    const auto diagonal = gradientAxisInRect({0, 0, 100, 100}, 0, 45);
    ASSERT_TRUE(diagonal);
    EXPECT_NEAR(diagonal->p1().x(), 100, 1e-9);
    EXPECT_NEAR(diagonal->p1().y(), 0, 1e-9);
    // A flat rectangle has no axis.
    EXPECT_FALSE(gradientAxisInRect({0, 0, 100, 0}, 0, 0));
    EXPECT_FALSE(gradientAxisInRect({0, 0, -5, 10}, 30, 0));
}

TEST(GradientFillTest, FillsTheClipContinuingEachColourPastItsEnd)
{
    QImage picture = blank({100, 100});
    {
        QPainter painter(&picture);
        fillGradientInRect(painter, QRectF(0, 25, 100, 50), 0, Qt::red, Qt::blue, 0);
    }
    keepRendering(picture, QStringLiteral("gradient rect"));
    expectPixel(picture, 50, 5, qRgb(255, 0, 0)); // before the start
    expectPixel(picture, 50, 25, qRgb(255, 0, 0));
    expectPixel(picture, 50, 50, qRgb(126, 0, 129), 4); // halfway, mixed component by component
    expectPixel(picture, 50, 95, qRgb(0, 0, 255)); // past the end

    QImage clipped = blank({100, 100});
    {
        QPainter painter(&clipped);
        fillGradientInRect(painter, QRectF(0, 0, 100, 100), 0, Qt::red, Qt::blue, 90, QRectF(10, 10, 30, 30));
    }
    expectPixel(clipped, 5, 5, qRgb(255, 255, 255));
    expectPixel(clipped, 50, 50, qRgb(255, 255, 255));
    expectPixel(clipped, 20, 20, qRgb(52, 0, 203), 4); // angle 90 runs from the MaxX side
}

TEST(GradientFillTest, MixesAlphaWithTheOtherComponents)
{
    QImage picture(100, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        fillGradientInRect(painter, QRectF(0, 0, 100, 100), 0, Qt::red, QColor(0, 0, 255, 0), 0);
    }
    // Halfway between opaque red and clear blue: half red, half blue, half alpha.
    const QColor middle = picture.pixelColor(50, 50);
    EXPECT_NEAR(middle.alpha(), 128, 3);
    EXPECT_NEAR(middle.red(), 128, 6);
    EXPECT_NEAR(middle.blue(), 127, 6);
}

TEST(GradientFillTest, PathFillStaysInsideThePathWithTheAxisOfItsRect)
{
    QImage picture = blank({100, 100});
    QPainterPath path;
    path.addEllipse(QRectF(25, 25, 50, 50));
    {
        QPainter painter(&picture);
        fillGradientInPath(painter, path, QRectF(0, 0, 100, 100), 0, Qt::red, Qt::blue, 0);
    }
    keepRendering(picture, QStringLiteral("gradient path"));
    expectPixel(picture, 10, 10, qRgb(255, 255, 255));
    expectPixel(picture, 50, 50, qRgb(126, 0, 129), 4); // the rectangle's middle, not the path's ends
    expectPixel(picture, 50, 27, qRgb(186, 0, 69), 6);

    QImage ownBounds = blank({100, 100});
    {
        QPainter painter(&ownBounds);
        fillGradientInPath(painter, path, 0, Qt::red, Qt::blue, 0);
    }
    expectPixel(ownBounds, 50, 26, qRgb(250, 0, 5), 6);
    expectPixel(ownBounds, 50, 73, qRgb(5, 0, 250), 6);
}
