#include "StyleDrawingFixture.h"

#include "grids/DisplayStyleCss.h"

#include <limits>

using DisplayStyleCssTest = StyleDrawingTest;

TEST_F(DisplayStyleCssTest, EachShapeGivesItsFrameAndBackgroundDeclarations)
{
    style->setFillMode(DisplayStyle::SolidFill);
    style->setFillColor(QColor(0, 128, 255));
    style->setFrameColor(QColor(255, 0, 0));
    const QString background = QStringLiteral("background-color: #0080FF; ");
    const QString css[] = {
        QStringLiteral("border: 2.0px hidden; ") + background,
        QStringLiteral("border: 2.0px solid #FF0000; ") + background,
        background, background, background, background, background, background,
    };
    for (int shape = DisplayStyle::RectangleShape; shape <= DisplayStyle::RoundedSquareShape; ++shape) {
        style->setShape(shape);
        style->setFrameThickness(2);
        EXPECT_EQ(cssRepOfShape(*style), css[shape]) << "shape " << shape;
    }
    style->setFillMode(DisplayStyle::GradientFill);
    EXPECT_EQ(cssRepOfShape(*style), background) << "a gradient's page shows its start colour";
}

TEST_F(DisplayStyleCssTest, OnlyNumbersAndColoursThePageCanShowReachTheDeclarations)
{
    EXPECT_EQ(cssRepOfShape(*style), QString()) << "no fill and no frame";

    style->setShape(DisplayStyle::RoundedRectangleShape);
    style->setFrameColor(Qt::transparent);
    style->setFrameThickness(1.5f);
    style->setFillMode(DisplayStyle::SolidFill);
    style->setFillColor(Qt::transparent);
    EXPECT_EQ(cssRepOfShape(*style), QStringLiteral("border: 1.5px hidden; "))
        << "colours a page cannot show: the border keeps its room, no background";

    for (float damaged : {-3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        style->setFrameThickness(damaged);
        EXPECT_EQ(cssRepOfShape(*style), QString()) << damaged;
    }
}
