#include "graphics/ColorAdditions.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// QColor keeps 16 bits a component.
constexpr qreal within = 1.0 / 65535 + 1e-9;

void expectRgba(const QColor &color, qreal red, qreal green, qreal blue, qreal alpha)
{
    EXPECT_NEAR(color.redF(), red, within);
    EXPECT_NEAR(color.greenF(), green, within);
    EXPECT_NEAR(color.blueF(), blue, within);
    EXPECT_NEAR(color.alphaF(), alpha, within);
}

QColor rgba(qreal red, qreal green, qreal blue, qreal alpha = 1)
{
    return QColor::fromRgbF(red, green, blue, alpha);
}

} // namespace

TEST(ColorAdditionsTest, ArithmeticOnComponents)
{
    const struct
    {
        const char *label;
        QColor result;
        qreal red, green, blue, alpha;
    } cases[] = {
        {"8-bit", colorWith8BitRed(255, 128, 0, 1.0), 1, 128 / 255.0, 0, 1},
        {"8-bit out of range is clamped", colorWith8BitRed(300, -4, 51, 0.5), 1, 0, 0.2, 0.5},
        {"8-bit grey", colorGrey8BitBrightness(51, 0.25), 0.2, 0.2, 0.2, 0.25},
        {"brighter", brighterColorByAmount(rgba(0.5, 0.6, 0.9, 0.7), 0.25), 0.75, 0.85, 1, 0.7},
        {"brighter by -2 is black", brighterColorByAmount(rgba(0.5, 0.6, 0.9, 0.7), -2), 0, 0, 0, 0.7},
        {"brightness replaced", colorWithBrightness(rgba(1, 0, 0), 0.5), 0.5, 0, 0, 1},
        {"brightness of a grey", colorWithBrightness(rgba(0.2, 0.2, 0.2, 0.4), 0.6), 0.6, 0.6, 0.6, 0.4},
        {"towards white, alpha too", brighterWithWhiteByAmount(rgba(0, 0, 0, 0.5), 0.5), 0.5, 0.5, 0.5, 0.75},
        {"towards black", darkerWithBlackByAmount(rgba(1, 1, 1), 0.25), 0.75, 0.75, 0.75, 1},
        {"grey scale is the HSB brightness", grayScaleColor(rgba(0.2, 0.8, 0.4, 0.3)), 0.8, 0.8, 0.8, 0.3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        expectRgba(c.result, c.red, c.green, c.blue, c.alpha);
    }
}

TEST(ColorAdditionsTest, RandomColourRepeatsWithTheSeedAndKeepsAlpha)
{
    ::srandom(7);
    const QColor first = randomColorWithAlpha(0.3);
    ::srandom(7);
    EXPECT_EQ(randomColorWithAlpha(0.3), first);
    EXPECT_NEAR(first.alphaF(), 0.3, within);
    EXPECT_NE(randomColorWithAlpha(0.3), first);
}

TEST(ColorAdditionsTest, HtmlTextTruncatesComponentsAndRefusesTheInvisible)
{
    const struct
    {
        QColor color;
        QString text;
    } cases[] = {
        {rgba(1, 0, 0), QStringLiteral("#FF0000")},
        {colorWith8BitRed(255, 128, 0, 1), QStringLiteral("#FF8000")},
        {colorWith8BitRed(10, 171, 205, 0.5), QStringLiteral("#0AABCD")},
        {rgba(0.5, 0.999, 0.0019), QStringLiteral("#7FFE00")}, // truncated, not rounded
        {rgba(1, 1, 1, 1.0 / 255), QStringLiteral("#FFFFFF")},
        {rgba(1, 1, 1, 0.5 / 255), QString()},
        {rgba(1, 1, 1, 0), QString()},
        {QColor(), QString()},
        {QColor::fromHsvF(0, 1, 1), QStringLiteral("#FF0000")}, // any colour model goes through RGB
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.color.name(QColor::HexArgb).toStdString());
        EXPECT_EQ(rgbHtmlRepresentation(c.color), c.text);
        EXPECT_EQ(rgbHtmlRepresentation(c.color).isNull(), c.text.isNull());
    }
}

TEST(ColorAdditionsTest, GradientShadesStayInsideTheBrightnessRange)
{
    const QColor blue = QColor::fromHsvF(0.6, 0.8, 1);
    const struct
    {
        const char *label;
        qreal brightness;
        qreal span;
        GradientSpanMode mode;
        qreal high, low;
    } cases[] = {
        {"around", 0.6, 0.5, GradientSpanMode::Around, 0.85, 0.35},
        {"around, too bright", 0.9, 0.5, GradientSpanMode::Around, 1, 0.5},
        {"around, too dark", 0.1, 0.5, GradientSpanMode::Around, 0.5, 0},
        {"darker", 0.8, 0.5, GradientSpanMode::Darker, 0.8, 0.3},
        {"darker, too dark", 0.3, 0.5, GradientSpanMode::Darker, 0.5, 0},
        {"lighter", 0.3, 0.5, GradientSpanMode::Lighter, 0.8, 0.3},
        {"lighter, too bright", 0.8, 0.5, GradientSpanMode::Lighter, 1, 0.5},
        {"unknown mode acts as around", 0.6, 0.2, GradientSpanMode(7), 0.7, 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QColor color = QColor::fromHsvF(0.6, 0.8, c.brightness, 0.4);
        QColor start, end;
        makeGradientStartColor(color, &start, &end, c.span, c.mode);
        EXPECT_NEAR(start.valueF(), c.high, 1e-4);
        EXPECT_NEAR(end.valueF(), c.low, 1e-4);
        if (c.low > 0) {
            EXPECT_NEAR(end.hsvHueF(), 0.6, 1e-3);
            EXPECT_NEAR(end.hsvSaturationF(), 0.8, 1e-3);
        }
        EXPECT_NEAR(start.alphaF(), 0.4, within);
    }
    QColor start;
    makeGradientStartColor(blue, &start, nullptr);
    EXPECT_NEAR(start.valueF(), 1, 1e-4); // defaults: span 0.5 around the colour
    makeGradientStartColor(blue, nullptr, nullptr);
}
