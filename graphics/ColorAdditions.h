#pragma once

#include <QColor>
#include <QString>

// Colour arithmetic shared by every drawing layer. Components are RGB (or
// HSB) fractions from 0 to 1; alpha is carried through unless said.

// Each 8-bit component (clamped to 0-255) divided by 255.
QColor colorWith8BitRed(int red, int green, int blue, qreal alpha);
QColor colorGrey8BitBrightness(int brightness, qreal alpha);

// Red, green and blue from three successive draws of the C library's
// random(), so a seeded run repeats its colours.
QColor randomColorWithAlpha(qreal alpha);

// The amount (negative darkens) added to red, green and blue, each clamped.
QColor brighterColorByAmount(const QColor &color, qreal amount);
// The colour's hue and saturation with the HSB brightness replaced.
QColor colorWithBrightness(const QColor &color, qreal brightness);
// Blended that fraction of the way towards white or black, alpha included.
QColor brighterWithWhiteByAmount(const QColor &color, qreal amount);
QColor darkerWithBlackByAmount(const QColor &color, qreal amount);
// A grey as bright as the colour's HSB brightness.
QColor grayScaleColor(const QColor &color);

// The tint laid over a page or element while a dragged file hovers over
// it: the system's selection colour at half alpha.
QColor dropTargetHighlightColor();

// "#RRGGBB" in upper-case hex, each component truncated; a null string for a
// colour with less than one 255th of alpha, which HTML could not show.
QString rgbHtmlRepresentation(const QColor &color);

// Where the two shades of a gradient lie around the colour's brightness;
// the values are the modes documents and callers have always passed.
enum class GradientSpanMode : int {
    Darker = 0, // from the colour down by the span
    Around = 1, // half the span above, half below
    Lighter = 2, // from the colour up by the span
};

// Two shades of the colour, `span` apart in HSB brightness, for a gradient
// fill; a range that would leave 0-1 is slid back inside. Either output may
// be null.
void makeGradientStartColor(const QColor &color, QColor *startColor, QColor *endColor, qreal span = 0.5,
                            GradientSpanMode mode = GradientSpanMode::Around);
