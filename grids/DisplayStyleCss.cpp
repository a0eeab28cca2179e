#include "grids/DisplayStyleCss.h"

#include "graphics/ColorAdditions.h"
#include "grids/GridConstants.h"
#include "model/DisplayStyle.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <cmath>

namespace {

constexpr qsizetype TypicalLength = 256;

QString cssColor(const QColor &color)
{
    const QString text = rgbHtmlRepresentation(color);
    return text.isNull() ? QStringLiteral("transparent") : text;
}

QString part(const QString &key, const QVariantList &arguments)
{
    return stringWithFormat(localizedString(key, OVWebExportStringsTable), arguments);
}

} // namespace

QString cssRepOfShape(const DisplayStyle &style)
{
    QString css;
    css.reserve(TypicalLength);
    const double thickness = style.frameThickness();
    if (std::isfinite(thickness) && thickness > 0) {
        if (style.shape() == DisplayStyle::RectangleShape)
            css += part(HtmlCSSHiddenFramePart, {thickness});
        else if (style.shape() == DisplayStyle::RoundedRectangleShape)
            css += part(HtmlCSSSolidFramePart, {thickness, cssColor(style.frameColor())});
    }
    if (style.fillMode() != DisplayStyle::NoFill)
        css += part(HtmlCSSBackgroundPart, {cssColor(style.fillColor())});
    return css;
}
