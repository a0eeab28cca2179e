#include "elements/items/ElementTitle.h"

#include "elements/items/DisplayItem.h"
#include "elements/tokens/DateTokenParams.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenConstants.h"
#include "elements/tokens/TokenString.h"
#include "model/EventTitleLook.h"
#include "platform/text/UserFont.h"

#include <algorithm>

AttributedString ElementTitle::forDisplay(const DisplayItem &item)
{
    return displayableAttributedStringWithParams(item.titleAttributedString(), tokenParams(item));
}

QVariantMap ElementTitle::tokenParams(const DisplayItem &item)
{
    const CalendarDate date = item.titleCalendarDate();
    // Without a page date the calendar is left out too: both fall back together.
    if (date.isNull())
        return {};
    return {{DateTokenDateParam, QVariant::fromValue(date)}, {DateTokenCalendarParam, calendarParam(item.calendar())}};
}

bool ElementTitle::containsDateTokens(const DisplayItem &item)
{
    const QList<KWTokenPointer> all = tokens(item.titleAttributedString());
    return std::any_of(all.cbegin(), all.cend(),
                       [](const KWTokenPointer &token) { return dynamic_cast<const OVDateToken *>(token.get()); });
}

std::optional<QFont> ElementTitle::font(const DisplayItem &item)
{
    const AttributedString title = item.titleAttributedString();
    if (title.isEmpty())
        return std::nullopt;
    return EventTitleLook::ofTitle(title).font.value_or(userFontOfSize(0));
}

std::optional<QColor> ElementTitle::color(const DisplayItem &item)
{
    return EventTitleLook::ofTitle(item.titleAttributedString()).color;
}

QFont ElementTitle::fontOrDefault(const DisplayItem &item)
{
    return font(item).value_or(userFontOfSize(0));
}

TextAlignment ElementTitle::alignment(const DisplayItem &item)
{
    return EventTitleLook::paragraphStyleAtStart(item.titleAttributedString()).alignment;
}

void ElementTitle::setFont(DisplayItem &item, const QFont &font)
{
    item.setTitleAttributedString(EventTitleLook{.font = font}.appliedTo(item.titleAttributedString()));
}

void ElementTitle::setColor(DisplayItem &item, const QColor &color)
{
    item.setTitleAttributedString(EventTitleLook{.color = color}.appliedTo(item.titleAttributedString()));
}

void ElementTitle::setAlignment(DisplayItem &item, TextAlignment alignment)
{
    item.setTitleAttributedString(EventTitleLook{.alignment = alignment}.appliedTo(item.titleAttributedString()));
}
