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

struct NamesMenuTexts
{
    const char *customHeader;
    const char *timeUnit;
    const char *systemHeader;
};

// The calendar's own names with their editor, then the system's forms.
TokenMenu namesMenu(int type, const NamesMenuTexts &texts, std::initializer_list<int> customForms,
                    std::initializer_list<int> systemForms, const QVariantMap &sampleDay)
{
    const TokenMenuItem editNames{TokenMenuItem::Kind::Choice,
                                  stringWithFormat(localized("EditIntervalNamesTitleFormat"), {localized(texts.timeUnit)}),
                                  EditNamesTag, TokenMenuAction::EditIntervalNames};
    return TokenMenu{header(texts.customHeader)} + forms(type, customForms, sampleDay)
           + TokenMenu{editNames, separator(), header(texts.systemHeader)} + forms(type, systemForms, sampleDay);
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
        return namesMenu(type, {"CustomMonthNamesTitle", "TimeUnitMonthName", "SystemMonthNamesTitle"},
                         {DateTokenMonthCustomNameSubtype, DateTokenMonthThreeCharCustomNameSubtype,
                          DateTokenMonthSingleCharCustomNameSubtype},
                         {DateTokenMonthNameSubtype, DateTokenMonthAbbreviatedNameSubtype,
                          DateTokenMonthSingleCharNameSubtype, DateTokenMonthSingleDigitSubtype,
                          DateTokenMonthMultiDigitSubtype},
                         sampleDay);
    case DateTokenWeekDayType:
        return namesMenu(type, {"CustomWeekDayNamesTitle", "TimeUnitWeekDayName", "SystemWeekDayNamesTitle"},
                         {DateTokenWeekDayCustomNameSubtype, DateTokenWeekDayThreeCharCustomNameSubtype,
                          DateTokenWeekDaySingleCharCustomNameSubtype},
                         {DateTokenWeekDayNameSubtype, DateTokenWeekDayAbbreviatedNameSubtype,
                          DateTokenWeekDaySingleCharNameSubtype},
                         sampleDay);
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
