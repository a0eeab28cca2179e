#pragma once

#include "tests/tools/EventLines.h"

#include <QStringList>

// The benchmarks' mix of events: a fifth all-day (a tenth of all lasting two
// to four days), the rest timed at one of nine hours for an hour, titles of
// one to four words, spread over `days` days from `first`; with
// `repeatEvery`, every such event repeats weekly ten times.
inline QList<EventLine> mixedEvents(int count, const CalendarDate &first, int days, int repeatEvery = 0)
{
    static const QStringList Words{QStringLiteral("Lunch"),    QStringLiteral("with"),     QStringLiteral("the"),
                                   QStringLiteral("regional"), QStringLiteral("planning"), QStringLiteral("team"),
                                   QStringLiteral("Dentist"),  QStringLiteral("at"),       QStringLiteral("noon")};
    QList<EventLine> lines;
    for (int i = 0; i < count; ++i) {
        EventLine line;
        const CalendarDate day = first.dateByAddingDays(i * 7919 % days);
        QStringList title;
        for (int word = 0; word <= i % 4; ++word)
            title << Words[(i + word * 5) % Words.size()];
        line.title = title.join(u' ');
        line.allDay = i % 5 == 0;
        if (line.allDay) {
            line.start = day;
            line.end = i % 10 == 0 ? day.dateByAddingDays(1 + i % 3) : day;
        } else {
            line.start = CalendarDate::fromDayNumber(day.dayNumber(), (8 + i % 9) * 3600);
            line.end = line.start.dateByAddingSeconds(3600);
        }
        if (repeatEvery && i % repeatEvery == 0)
            line.rule = QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10");
        lines.append(line);
    }
    return lines;
}
