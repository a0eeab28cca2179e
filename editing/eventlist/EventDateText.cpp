#include "editing/eventlist/EventDateText.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QRegularExpression>

namespace {

QString dayText(const CalendarDate &date, EventDateText::Style style, const QLocale &locale)
{
    const QDate day(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth());
    return locale.toString(day, EventDateText::dateFormat(style, locale));
}

QString timeText(const CalendarDate &date, const QLocale &locale)
{
    return locale.toString(QTime(date.hourOfDay(), date.minuteOfHour()), locale.timeFormat(QLocale::ShortFormat));
}

} // namespace

QString EventDateText::dateFormat(Style style, const QLocale &locale)
{
    if (style == Short)
        return locale.dateFormat(QLocale::ShortFormat);
    QString format = locale.dateFormat(QLocale::LongFormat);
    if (style == Full)
        return format;
    // The long form is the full one without its weekday.
    static const QRegularExpression weekday(QStringLiteral("\\s*dddd[,.]?\\s*"));
    format.replace(weekday, QStringLiteral(" "));
    format = format.trimmed();
    static const QRegularExpression strayComma(QStringLiteral("^[,.\\s]+|[,\\s]+$"));
    format.remove(strayComma);
    if (style == Medium)
        format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format;
}

EventDateText EventDateText::fit(const CalendarDate &date, bool allDay, int width, const QFontMetrics &metrics,
                                 const QLocale &locale)
{
    EventDateText text;
    int available = width;
    int timeWidth = 0;
    if (!allDay) {
        text.time = timeText(date, locale);
        timeWidth = metrics.horizontalAdvance(text.time);
        available -= TimeGap;
    }
    for (Style style : {Full, Long, Medium, Short}) {
        text.style = style;
        text.date = dayText(date, style, locale);
        if (available >= timeWidth + metrics.horizontalAdvance(text.date))
            return text;
    }
    text.time.clear();
    return text;
}

int EventDateText::fullWidth(const CalendarDate &date, bool allDay, const QFontMetrics &metrics, const QLocale &locale)
{
    const int dateWidth = metrics.horizontalAdvance(dayText(date, Full, locale));
    return allDay ? dateWidth : dateWidth + TimeGap + metrics.horizontalAdvance(timeText(date, locale));
}
