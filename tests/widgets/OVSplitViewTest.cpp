/*
 * Checks where a split view places the grip image on its divider, and renders dividers with and
 * without a grip to compare single pixels.
 */
#include "SplitViewFixture.h"

#include "support/RenderOutput.h"
#include "widgets/splitview/OVSplitView.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(OVSplitView, TheImageSitsInTheMiddleOfTheDividerWithoutRounding)
{
    // Half the space left over on each axis: (8 - 6) / 2 = 1 and (400 - 8) / 2 = 196.
    EXPECT_EQ(OVSplitView::imageOrigin(QRectF(0, 0, 8, 400), QSizeF(6, 8)), QPointF(1, 196));
    // Odd remainders keep their half: 10 + (8 - 5) / 2 = 11.5.
    EXPECT_EQ(OVSplitView::imageOrigin(QRectF(10, 0, 8, 401), QSizeF(5, 8)), QPointF(11.5, 196.5));
}

QImage renderedDivider(const QImage &grip)
{
    // The red fill would show through wherever the divider left a pixel unpainted.
    OVSplitView view(QRect(0, 0, 208, 400));
    QImage picture(8, 400, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    QPainter painter(&picture);
    view.drawDivider(painter, grip, QRect(0, 0, 8, 400), nullptr, nullptr);
    return picture;
}

TEST(OVSplitView, ADividerIsAGreyToWhiteGradientWithItsGripOnTop)
{
    QImage grip(6, 8, QImage::Format_ARGB32);
    grip.fill(Qt::black);
    const QImage withGrip = renderedDivider(grip);
    keepRendering(withGrip, QStringLiteral("ov_split_view_divider"));
    const QImage plain = renderedDivider(QImage());

    const int firstColumn = qGray(plain.pixel(0, 10));
    const int lastColumn = qGray(plain.pixel(7, 10));
    EXPECT_EQ(qGray(plain.pixel(0, 10)), qGray(plain.pixel(0, 390))) << "the colour changes across the divider";
    EXPECT_NEAR(std::min(firstColumn, lastColumn), 223, 6);
    EXPECT_NEAR(std::max(firstColumn, lastColumn), 255, 6);
    EXPECT_EQ(plain.pixel(3, 200), plain.pixel(3, 10)) << "without a grip only the gradient shows";
    // The grip covers columns 1 to 6 and rows 196 to 203; the next two points lie just outside it.
    EXPECT_EQ(withGrip.pixel(3, 200), qRgb(0, 0, 0));
    EXPECT_NE(withGrip.pixel(0, 200), qRgb(0, 0, 0));
    EXPECT_NE(withGrip.pixel(3, 195), qRgb(0, 0, 0));
}

} // namespace
