#include "graphics/ColorAdditions.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cstdlib>

namespace {

qreal eightBit(int component)
{
    return std::clamp(component, 0, 255) / 255.0;
}

qreal unit(qreal value)
{
    return std::clamp(value, qreal(0), qreal(1));
}

// Any colour model converted to RGB, kept at float precision.
QColor rgb(const QColor &color)
{
    return color.toRgb();
}

QColor blended(const QColor &color, qreal fraction, const QColor &target)
{
    const QColor from = rgb(color);
    const qreal f = unit(fraction);
    const auto mix = [f](qreal a, qreal b) { return a + (b - a) * f; };
    return QColor::fromRgbF(mix(from.redF(), target.redF()), mix(from.greenF(), target.greenF()),
                            mix(from.blueF(), target.blueF()), mix(from.alphaF(), target.alphaF()));
}

QColor withHsbBrightness(const QColor &color, qreal brightness)
{
    const QColor hsv = color.toHsv();
    return QColor::fromHsvF(hsv.hsvHueF(), hsv.hsvSaturationF(), unit(brightness), hsv.alphaF()).toRgb();
}

} // namespace

QColor colorWith8BitRed(int red, int green, int blue, qreal alpha)
{
    return QColor::fromRgbF(eightBit(red), eightBit(green), eightBit(blue), unit(alpha));
}

QColor colorGrey8BitBrightness(int brightness, qreal alpha)
{
    const qreal grey = eightBit(brightness);
    return QColor::fromRgbF(grey, grey, grey, unit(alpha));
}

QColor randomColorWithAlpha(qreal alpha)
{
    constexpr qreal scale = 1.0 / 2147483648.0;
    const qreal red = ::random() * scale;
    const qreal green = ::random() * scale;
    const qreal blue = ::random() * scale;
    return QColor::fromRgbF(red, green, blue, unit(alpha));
}

QColor brighterColorByAmount(const QColor &color, qreal amount)
{
    const QColor c = rgb(color);
    return QColor::fromRgbF(unit(c.redF() + amount), unit(c.greenF() + amount), unit(c.blueF() + amount), c.alphaF());
}

QColor colorWithBrightness(const QColor &color, qreal brightness)
{
    return withHsbBrightness(color, brightness);
}

QColor brighterWithWhiteByAmount(const QColor &color, qreal amount)
{
    return blended(color, amount, Qt::white);
}

QColor darkerWithBlackByAmount(const QColor &color, qreal amount)
{
    return blended(color, amount, Qt::black);
}

QColor grayScaleColor(const QColor &color)
{
    const QColor c = rgb(color);
    const qreal grey = std::max({c.redF(), c.greenF(), c.blueF()});
    return QColor::fromRgbF(grey, grey, grey, c.alphaF());
}

QColor dropTargetHighlightColor()
{
    QColor tint = QGuiApplication::palette().color(QPalette::Highlight);
    tint.setAlphaF(0.5f);
    return tint;
}

QString rgbHtmlRepresentation(const QColor &color)
{
    const QColor c = rgb(color);
    if (!c.isValid() || unsigned(c.alphaF() * 255) == 0)
        return {};
    // Truncated like the page has always written them; the nudge keeps a
    // component stored as exactly n/255 from landing one below n.
    const auto hex = [](qreal component) {
        return QStringLiteral("%1").arg(int(unit(component) * 255 + 1e-9), 2, 16, QLatin1Char('0')).toUpper();
    };
    return QLatin1Char('#') + hex(c.redF()) + hex(c.greenF()) + hex(c.blueF());
}

void makeGradientStartColor(const QColor &color, QColor *startColor, QColor *endColor, qreal span,
                            GradientSpanMode mode)
{
    const qreal brightness = color.toHsv().valueF();
    qreal high = brightness + span / 2;
    qreal low = brightness - span / 2;
    if (mode == GradientSpanMode::Darker) {
        high = brightness;
        low = brightness - span;
    } else if (mode == GradientSpanMode::Lighter) {
        high = brightness + span;
        low = brightness;
    }
    if (low < 0) {
        low = 0;
        high = span;
    } else if (high > 1) {
        high = 1;
        low = 1 - span;
    }
    if (startColor)
        *startColor = withHsbBrightness(color, high);
    if (endColor)
        *endColor = withHsbBrightness(color, low);
}
