#pragma once

#include "platform/values/CalendarDate.h"

#include <QString>
#include <QStringList>

// Expected expansions are written as the tool prints them; a run of
// consecutive days may be written "first..last" to keep long lists readable.
inline QString expectedDays(const QString &compact)
{
    QStringList days;
    for (const QString &token : compact.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype dots = token.indexOf(QLatin1String(".."));
        if (dots < 0) {
            days.append(token);
            continue;
        }
        const CalendarDate last = CalendarDate::dateWithDateOnlyString(token.mid(dots + 2));
        for (CalendarDate day = CalendarDate::dateWithDateOnlyString(token.left(dots)); !day.isNull() && day <= last;
             day = day.dateByAddingOneDay())
            days.append(day.descriptionDateOnly());
    }
    return days.join(u' ');
}
