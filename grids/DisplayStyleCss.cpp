/*
 * Builds the declarations in two independent steps, frame then background, each appending an
 * ElementHtml fragment only when its values pass a check, so either can be absent without
 * affecting the other.
 */
#include "grids/DisplayStyleCss.h"

#include "elements/html/ElementHtml.h"
#include "elements/html/HtmlText.h"
#include "model/DisplayStyle.h"

#include <cmath>

QString cssRepOfShape(const DisplayStyle &style)
{
    QString css;
    css.reserve(256);
    const double thickness = style.frameThickness();
    // Infinity would pass the comparison with zero alone, hence the finiteness test.
    if (std::isfinite(thickness) && thickness > 0) {
        const std::optional<QString> frameColor = cssColorValue(style.frameColor());
        if (style.shape() == DisplayStyle::RoundedRectangleShape && frameColor)
            css += ElementHtml::fragment("HtmlCSSSolidFramePart", {thickness, *frameColor});
        else if (style.shape() == DisplayStyle::RectangleShape || style.shape() == DisplayStyle::RoundedRectangleShape)
            css += ElementHtml::fragment("HtmlCSSHiddenFramePart", {thickness});
    }
    // A gradient passes too and becomes one flat colour, fillColor: its end colour and angle are
    // not read.
    if (style.fillMode() != DisplayStyle::NoFill)
        // Cells let the grid show through as they do when drawn.
        if (const std::optional<QString> fillColor = cssTranslucentColorValue(style.fillColor()))
            css += ElementHtml::fragment("HtmlCSSBackgroundPart", {*fillColor});
    return css;
}
