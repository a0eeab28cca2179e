#include "editing/eventlist/EventDateText.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QRegularExpression>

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
    const QDate day(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth());
    int available = width;
    int timeWidth = 0;
    if (!allDay) {
        text.time = locale.toString(QTime(date.hourOfDay(), date.minuteOfHour()), locale.timeFormat(QLocale::ShortFormat));
        timeWidth = metrics.horizontalAdvance(text.time);
        available -= TimeGap;
    }
    for (Style style : {Full, Long, Medium, Short}) {
        text.style = style;
        text.date = locale.toString(day, dateFormat(style, locale));
        if (available >= timeWidth + metrics.horizontalAdvance(text.date))
            return text;
    }
    text.time.clear();
    return text;
}
