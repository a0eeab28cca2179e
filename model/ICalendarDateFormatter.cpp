#include "model/ICalendarDateFormatter.h"

QString ICalendarDateFormatter::stringFromDate(const CalendarDate &date) const
{
    return date.descriptionDateOnly();
}

CalendarDate ICalendarDateFormatter::dateFromString(const QString &text) const
{
    if (text.size() == 8)
        return CalendarDate::dateWithDateOnlyString(text);
    QStringView time = QStringView(text).mid(8);
    if (time.endsWith(u'Z'))
        time.chop(1);
    if (time.size() != 7 || time.front() != u'T')
        return {};
    bool ok = true;
    for (QChar c : time.mid(1))
        ok = ok && c >= u'0' && c <= u'9';
    const CalendarDate day = CalendarDate::dateWithDateOnlyString(text.left(8));
    if (!ok || day.isNull())
        return {};
    return CalendarDate(day.yearOfCommonEra(), day.monthOfYear(), day.dayOfMonth(), time.mid(1, 2).toInt(),
                        time.mid(3, 2).toInt(), time.mid(5, 2).toInt());
}
