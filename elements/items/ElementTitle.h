#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"

#include <QColor>
#include <QFont>
#include <QVariantMap>

#include <optional>

class DisplayItem;

// What a page element makes of its title beyond storing it: the text as the
// page shows it, with its date tokens resolved for the page's date and the
// element's calendar, and the look of the title as the font and colour
// panels and the alignment commands see and change it. Each change is one
// undo step of the title.
class ElementTitle
{
public:
    // Without a page date the tokens fall back on today and the active
    // calendar.
    static AttributedString forDisplay(const DisplayItem &item);
    // What the title's date tokens are resolved with: the page's date and the
    // element's calendar; none without a page date.
    static QVariantMap tokenParams(const DisplayItem &item);
    static bool containsDateTokens(const DisplayItem &item);

    // The font the first character is drawn in (text without a font of its
    // own is drawn in the user's font), and its colour; none for an empty
    // title.
    static std::optional<QFont> font(const DisplayItem &item);
    static std::optional<QColor> color(const DisplayItem &item);
    // The first character's font, else the user's font at its default size.
    static QFont fontOrDefault(const DisplayItem &item);
    // The first character's alignment; natural for an unstyled title.
    static TextAlignment alignment(const DisplayItem &item);

    // Over the whole title.
    static void setFont(DisplayItem &item, const QFont &font);
    static void setColor(DisplayItem &item, const QColor &color);
    // Into the first character's paragraph style (or the default one),
    // which then covers the whole title.
    static void setAlignment(DisplayItem &item, TextAlignment alignment);
};
