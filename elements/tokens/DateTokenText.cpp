#include "elements/tokens/DateTokenText.h"

#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokens/DateTokenParams.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenConstants.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/values/Clock.h"

#include <QLocale>
#include <QTextBoundaryFinder>

namespace {

// The first `count` characters as a reader counts them (an accented letter
// made of two code points is one), or the whole text when it is not longer.
QString leadingCharacters(const QString &text, int count)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int end = 0;
    for (int i = 0; i < count; ++i) {
        end = int(graphemes.toNextBoundary());
        if (end < 0)
            return text;
    }
    return text.left(end);
}

// Everything one resolution needs beside the form.
struct Request
{
    CalendarDate date;
    quint32 flags = 0;
    const Calendar *calendar = nullptr;
    TokenTextFor use = TokenTextFor::Output;

    QString decorated(const QString &text, const char *titleFormatKey) const
    {
        if (use != TokenTextFor::UserInterface)
            return text;
        return stringWithFormat(localizedString(QLatin1String(titleFormatKey), OVStringsTable), {text});
    }

    // A name of the calendar's, shortened to `letters` (0: whole).
    std::optional<QString> customName(const QString &name, int letters, const char *titleFormatKey,
                                      const char *placeholderKey) const
    {
        if (name.isNull()) {
            if (!calendar && use == TokenTextFor::UserInterface)
                return localizedString(QLatin1String(placeholderKey), OVStringsTable);
            return std::nullopt;
        }
        const QString text = letters > 0 ? leadingCharacters(name, letters) : name;
        return calendar ? text : decorated(text, titleFormatKey);
    }

    const Calendar *namesCalendar() const { return calendar ? calendar : OVDateToken::activeCalendar(); }

    QString monthName() const
    {
        const Calendar *names = namesCalendar();
        return names ? names->monthName(date.monthOfYear()) : QString();
    }

    QString weekDayName() const
    {
        const Calendar *names = namesCalendar();
        return names ? names->weekDayName(date.dayOfWeek()) : QString();
    }
};

// QLocale counts Monday 1 ... Sunday 7, dates Sunday 0 ... Saturday 6.
int qtDayOfWeek(const CalendarDate &date)
{
    return date.dayOfWeek() == 0 ? 7 : date.dayOfWeek();
}

std::optional<QString> monthDayText(int subtype, const Request &request)
{
    const int day = request.date.dayOfMonth();
    switch (subtype) {
    case DateTokenMonthDaySingleDigitSubtype:
        return QString::number(day);
    case DateTokenMonthDayMultiDigitSubtype:
        return QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    }
    return std::nullopt;
}

std::optional<QString> monthText(int subtype, const Request &request)
{
    const int month = request.date.monthOfYear();
    const QLocale locale;
    switch (subtype) {
    case DateTokenMonthNameSubtype:
        return request.decorated(locale.standaloneMonthName(month, QLocale::LongFormat),
                                 "DateTokenMonthNameSubtypeTitleFormat");
    case DateTokenMonthAbbreviatedNameSubtype:
        return request.decorated(locale.standaloneMonthName(month, QLocale::ShortFormat),
                                 "DateTokenMonthAbbreviatedNameSubtypeTitleFormat");
    case DateTokenMonthSingleDigitSubtype:
        return QStringLiteral("%1").arg(month, 2);
    case DateTokenMonthMultiDigitSubtype:
        return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    case DateTokenMonthCustomNameSubtype:
        return request.customName(request.monthName(), 0, "DateTokenMonthCustomNameSubtypeTitleFormat",
                                  "CustomMonthName");
    case DateTokenMonthSingleCharCustomNameSubtype:
        return request.customName(request.monthName(), 1, "DateTokenMonthSingleCharCustomNameSubtypeTitleFormat",
                                  "CustomSingleCharMonthName");
    case DateTokenMonthThreeCharCustomNameSubtype:
        return request.customName(request.monthName(), 3, "DateTokenMonthThreeCharCustomNameSubtypeTitleFormat",
                                  "CustomThreeCharMonthName");
    case DateTokenMonthSingleCharNameSubtype:
        return request.decorated(leadingCharacters(locale.standaloneMonthName(month, QLocale::ShortFormat), 1),
                                 "DateTokenMonthSingleCharNameSubtypeTitleFormat");
    }
    return std::nullopt;
}

std::optional<QString> weekDayText(int subtype, const Request &request)
{
    const int day = qtDayOfWeek(request.date);
    const QLocale locale;
    switch (subtype) {
    case DateTokenWeekDayNameSubtype:
        return request.decorated(locale.standaloneDayName(day, QLocale::LongFormat),
                                 "DateTokenWeekDayNameSubtypeTitleFormat");
    case DateTokenWeekDayAbbreviatedNameSubtype:
        return request.decorated(locale.standaloneDayName(day, QLocale::ShortFormat),
                                 "DateTokenWeekDayAbbreviatedNameSubtypeTitleFormat");
    case DateTokenWeekDayCustomNameSubtype:
        return request.customName(request.weekDayName(), 0, "DateTokenWeekDayCustomNameSubtypeTitleFormat",
                                  "CustomWeekDayName");
    case DateTokenWeekDaySingleCharCustomNameSubtype:
        return request.customName(request.weekDayName(), 1, "DateTokenWeekDaySingleCharCustomNameSubtypeTitleFormat",
                                  "CustomSingleCharWeekDayName");
    case DateTokenWeekDayThreeCharCustomNameSubtype:
        return request.customName(request.weekDayName(), 3, "DateTokenWeekDayThreeCharCustomNameSubtypeTitleFormat",
                                  "CustomThreeCharWeekDayName");
    case DateTokenWeekDaySingleCharNameSubtype:
        return request.decorated(leadingCharacters(locale.standaloneDayName(day, QLocale::ShortFormat), 1),
                                 "DateTokenWeekDaySingleCharNameSubtypeTitleFormat");
    }
    return std::nullopt;
}

std::optional<QString> yearNumber(int subtype, const CalendarDate &date)
{
    const QString year = QString::number(date.yearOfCommonEra());
    switch (subtype) {
    case DateTokenYearFourDigitSubtype:
        return year;
    case DateTokenYearTwoDigitSubtype:
        return year.size() > 2 ? year.right(2) : year;
    }
    return std::nullopt;
}

std::optional<QString> yearText(int subtype, const Request &request)
{
    if (request.flags & DateTokenCalendarRangeFlag) {
        // A calendar whose range is not stored yet counts as none.
        const bool calendarRange = request.calendar && !request.calendar->startDate().isNull()
                                   && !request.calendar->endDate().isNull();
        const CalendarDate start = calendarRange ? request.calendar->startDate() : request.date;
        const CalendarDate end = calendarRange ? request.calendar->endDate() : request.date.dateByAddingYears(1);
        const std::optional<QString> first = yearNumber(subtype, start);
        if (!first || start.yearOfCommonEra() == end.yearOfCommonEra())
            return first;
        return stringWithFormat(localizedString(QStringLiteral("DateYearTokenShowCalendarRangeFormat"), OVStringsTable),
                                {*first, yearNumber(subtype, end).value_or(QString())});
    }
    int years = 0;
    if (request.flags & DateTokenNextYearFlag)
        years = 1;
    else if (request.flags & DateTokenPriorYearFlag)
        years = -1;
    return yearNumber(subtype, request.date.dateByAddingYears(years));
}

} // namespace

std::optional<QString> DateTokenText::stringValueForType(int type, int subtype, const QVariantMap &params,
                                                         TokenTextFor use, const OVDateToken *token)
{
    Request request;
    request.use = use;
    request.date = params.value(DateTokenDateParam).value<CalendarDate>();
    request.flags = token ? token->typeFlags() : 0;
    if (params.contains(DateTokenTypeFlagsParam))
        request.flags = params.value(DateTokenTypeFlagsParam).toUInt();
    request.calendar = calendarFromParams(params);
    if (request.date.isNull()) {
        request.date = Clock::now();
        if (use == TokenTextFor::UserInterface)
            request.date = CalendarDate(request.date.yearOfCommonEra(), 1, 1, 8, 0, 0);
    }

    switch (type) {
    case DateTokenMonthDayType:
        return monthDayText(subtype, request);
    case DateTokenMonthType:
        return monthText(subtype, request);
    case DateTokenWeekDayType:
        return weekDayText(subtype, request);
    case DateTokenYearType:
        return yearText(subtype, request);
    }
    return std::nullopt;
}
