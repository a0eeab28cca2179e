/*
 * Turns a date into text in the locale's formats and picks the most detailed form that a given
 * width can hold. The formats derive from the locale's long and short ones, and one width rule
 * serves both the fitting and callers that size a column.
 */
#include "editing/eventlist/EventDateText.h"

#include "platform/values/ShortTimeFormats.h"

#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString EventDateText::dayText(const CalendarDate &date, Style style, const QLocale &locale)
{
    const QDate day(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth());
    return locale.toString(day, dateFormat(style, locale));
}

QString EventDateText::timeText(const CalendarDate &date, const QLocale &locale)
{
    return locale.toString(QTime(date.hourOfDay(), date.minuteOfHour()), shortTimeFormat(locale));
}

QString EventDateText::dateFormat(Style style, const QLocale &locale)
{
    if (style == Short)
        return locale.dateFormat(QLocale::ShortFormat);
    QString format = locale.dateFormat(QLocale::LongFormat);
    if (style == Full)
        return format;
    // The long form is the full one without its weekday.
    static const QRegularExpression weekday(QStringLiteral("\\s*dddd[,.]?\\s*"));
    // A space takes the weekday's place so that its neighbours stay apart: "dddd, MMMM d, yyyy"
    // becomes "MMMM d, yyyy" once trimmed.
    format.replace(weekday, QStringLiteral(" "));
    format = format.trimmed();
    static const QRegularExpression strayComma(QStringLiteral("^[,.\\s]+|[,\\s]+$"));
    // A weekday at the end leaves its comma behind: "yyyy, dddd" is "yyyy," by now.
    format.remove(strayComma);
    if (style == Medium)
        format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format;
}

int EventDateText::textWidth(const QFontMetricsF &metrics, const QString &text)
{
    // Rounded up, as 40.2 pixels of text do not fit in 40.
    return int(std::ceil(metrics.horizontalAdvance(text)));
}

EventDateText EventDateText::fit(const CalendarDate &date, bool allDay, int width, const QFontMetricsF &metrics,
                                 const QLocale &locale)
{
    EventDateText text;
    std::optional<int> timeWidth;
    if (!allDay) {
        text.time = timeText(date, locale);
        timeWidth = textWidth(metrics, text.time);
    }
    // From widest to narrowest: all-day forms of 150, 110, 90 and 60 in a width of 100 give
    // Medium.
    for (Style style : {Full, Long, Medium, Short}) {
        text.style = style;
        text.date = dayText(date, style, locale);
        if (width >= fullWidth(textWidth(metrics, text.date), timeWidth))
            return text;
    }
    // Even the short form did not fit beside the time, so the short date stays alone.
    text.time.clear();
    return text;
}

int EventDateText::fullWidth(int dayWidth, std::optional<int> timeWidth)
{
    return timeWidth ? dayWidth + TimeGap + *timeWidth : dayWidth;
}
