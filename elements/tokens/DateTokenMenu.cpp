#include "elements/tokens/DateTokenMenu.h"

#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenConstants.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/values/Clock.h"

namespace {

constexpr int HeaderTag = -1;
constexpr int EditNamesTag = -2;

QString localized(const char *key)
{
    return localizedString(QLatin1String(key), OVStringsTable);
}

TokenMenuItem header(const char *key)
{
    return {TokenMenuItem::Kind::Header, localized(key), HeaderTag};
}

TokenMenuItem separator()
{
    return {TokenMenuItem::Kind::Separator, QString(), HeaderTag};
}

// The forms of one part, each titled with its own text. A custom name the
// active calendar lacks is titled with its placeholder rather than left blank.
QList<TokenMenuItem> forms(int type, std::initializer_list<int> subtypes, const QVariantMap &params)
{
    QList<TokenMenuItem> items;
    for (const int subtype : subtypes) {
        const QString title = OVDateToken::stringValueForType(type, subtype, params, TokenTextFor::Output)
                                  .value_or(OVDateToken::stringValueForType(type, subtype, params, TokenTextFor::UserInterface)
                                                .value_or(QString()));
        items.append({TokenMenuItem::Kind::Choice, title, subtype, TokenMenuAction::ChangeSubtype});
    }
    return items;
}

TokenMenuItem editNames(const char *timeUnitKey)
{
    return {TokenMenuItem::Kind::Choice,
            stringWithFormat(localized("EditIntervalNamesTitleFormat"), {localized(timeUnitKey)}),
            EditNamesTag, TokenMenuAction::EditIntervalNames};
}

TokenMenuItem yearDisplay(const char *key, unsigned flag, bool checked)
{
    return {TokenMenuItem::Kind::Choice, localized(key), int(flag), TokenMenuAction::ChangeYearDisplay, checked};
}

std::optional<TokenMenu> menuForType(int type, quint32 flags)
{
    const CalendarDate now = Clock::now();
    const QVariantMap sampleDay{{DateTokenDateParam, QVariant::fromValue(CalendarDate(now.yearOfCommonEra(), 1, 1, 8, 0, 0))}};
    switch (type) {
    case DateTokenMonthDayType:
        return TokenMenu{header("DateTokenMonthDayMenuTitle")}
               + forms(type, {DateTokenMonthDaySingleDigitSubtype, DateTokenMonthDayMultiDigitSubtype}, sampleDay);
    case DateTokenMonthType:
        return TokenMenu{header("CustomMonthNamesTitle")}
               + forms(type, {DateTokenMonthCustomNameSubtype, DateTokenMonthThreeCharCustomNameSubtype,
                              DateTokenMonthSingleCharCustomNameSubtype}, sampleDay)
               + TokenMenu{editNames("TimeUnitMonthName"), separator(), header("SystemMonthNamesTitle")}
               + forms(type, {DateTokenMonthNameSubtype, DateTokenMonthAbbreviatedNameSubtype,
                              DateTokenMonthSingleCharNameSubtype, DateTokenMonthSingleDigitSubtype,
                              DateTokenMonthMultiDigitSubtype}, sampleDay);
    case DateTokenWeekDayType:
        return TokenMenu{header("CustomWeekDayNamesTitle")}
               + forms(type, {DateTokenWeekDayCustomNameSubtype, DateTokenWeekDayThreeCharCustomNameSubtype,
                              DateTokenWeekDaySingleCharCustomNameSubtype}, sampleDay)
               + TokenMenu{editNames("TimeUnitWeekDayName"), separator(), header("SystemWeekDayNamesTitle")}
               + forms(type, {DateTokenWeekDayNameSubtype, DateTokenWeekDayAbbreviatedNameSubtype,
                              DateTokenWeekDaySingleCharNameSubtype}, sampleDay);
    case DateTokenYearType:
        return TokenMenu{header("DateTokenYearMenuTitle")}
               + forms(type, {DateTokenYearFourDigitSubtype, DateTokenYearTwoDigitSubtype}, {})
               + TokenMenu{
                   separator(),
                   yearDisplay("DateYearTokenShowCurrentYear", 0, (flags & DateTokenYearDisplayFlags) == 0),
                   yearDisplay("DateYearTokenShowPriorYear", DateTokenPriorYearFlag, flags & DateTokenPriorYearFlag),
                   yearDisplay("DateYearTokenShowNextYear", DateTokenNextYearFlag, flags & DateTokenNextYearFlag),
                   yearDisplay("DateYearTokenShowCalendarRange", DateTokenCalendarRangeFlag, flags & DateTokenCalendarRangeFlag),
               };
    }
    return std::nullopt;
}

} // namespace

std::optional<TokenMenu> DateTokenMenu::menuForToken(const OVDateToken &token)
{
    std::optional<TokenMenu> menu = menuForType(token.type(), token.typeFlags());
    if (!menu)
        return std::nullopt;
    for (TokenMenuItem &item : *menu) {
        if (item.action == TokenMenuAction::ChangeSubtype && item.tag == token.subtype()) {
            item.checked = true;
            break;
        }
    }
    return menu;
}
