#include "elements/html/ElementHtml.h"

#include "elements/html/HtmlConstants.h"
#include "elements/html/HtmlText.h"
#include "elements/items/DisplayItem.h"
#include "elements/tokens/TokenConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

namespace {

enum FrameMode {
    NoFrameMode = 0,
    RoundedRectFrameMode = 1,
};

} // namespace

bool ElementHtml::representable(const DisplayItem &item)
{
    return item.rotation() == 0 && (item.frameMode() == NoFrameMode || item.frameMode() == RoundedRectFrameMode);
}

QString ElementHtml::fragment(const char *key, const QVariantList &arguments)
{
    return stringWithFormat(localizedString(QLatin1String(key), OVWebExportStringsTable), arguments);
}

QString ElementHtml::titleText(const AttributedString &shownTitle)
{
    QString text = shownTitle.string();
    text.remove(ZeroWidthNonBreakingSpaceString);
    return htmlEscapedWithLineBreaks(text);
}

QString ElementHtml::style(const DisplayItem &item, const QVariantMap &options)
{
    const bool veryBasic = options.value(DisplayItemHtmlRepVeryBasic).toBool();
    const double offset = cssLengthValue(options.value(HtmlVerticalOffsetKey).toDouble());
    const QRectF rect = item.rects().rectifiedBasePointsDisplayRect();
    QString style;
    style.reserve(256);
    style += fragment("HtmlCSSAbsPositionPart", {cssLengthValue(rect.x()), cssLengthValue(rect.y() + offset)});
    style += fragment("HtmlCSSSizePart", {cssLengthValue(rect.width()), cssLengthValue(rect.height())});
    if (veryBasic)
        return style;

    const double thickness = cssLengthValue(item.frameThickness());
    if (item.frameMode() == NoFrameMode) {
        style += fragment("HtmlCSSHiddenFramePart", {thickness});
    } else if (item.frameMode() == RoundedRectFrameMode) {
        if (const std::optional<QString> color = cssColorValue(item.frameColor()))
            style += fragment("HtmlCSSSolidFramePart", {thickness, *color});
        else
            style += fragment("HtmlCSSHiddenFramePart", {thickness});
    }
    if (item.fillMode() != DisplayItem::NoFill) {
        if (const std::optional<QString> color = cssColorValue(item.fillColor()))
            style += fragment("HtmlCSSBackgroundPart", {*color});
    }
    return style;
}
