#pragma once

#include "CalendarText.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>

#include <functional>

// Calendar files made to keep one phase of the reading busy, each as the
// users who were sent them would meet them: a series leaving out a million
// dates, a line each (the lines read, given to libical, the dates read); a
// series adding a million dates on one line (the line split); three hundred
// zones whose changes of offset rules drive (the zones checked, then
// worked out as the events are read through them); two thousand series
// every second (walked and copied up to what one import makes). Their
// times name a zone, which each is read through.
struct HostileCalendarFile
{
    const char *name;
    std::function<QByteArray()> text;
};

namespace hostile {

// A million instants a minute apart from 2008 on, as a series' dates.
inline QByteArrayList millionInstants()
{
    QByteArrayList instants;
    instants.reserve(1000000);
    const QDateTime first(QDate(2008, 1, 1), QTime(9, 0));
    for (int minute = 0; minute < 1000000; ++minute)
        instants.append(first.addSecs(qint64(minute) * 60).toString(u"yyyyMMdd'T'HHmmss").toLatin1());
    return instants;
}

} // namespace hostile

inline const HostileCalendarFile HostileCalendarFiles[] = {
    {"a million dates left out a line each",
     [] {
         return icsCalendar(icsEvent("UID:x\r\nSUMMARY:X\r\nDTSTART;TZID=America/New_York:20080101T090000\r\n"
                                     "RRULE:FREQ=DAILY\r\nEXDATE;TZID=America/New_York:" +
                                     hostile::millionInstants().join("\r\nEXDATE;TZID=America/New_York:") + "\r\n"));
     }},
    {"a million dates added on one line",
     [] {
         return icsCalendar(icsEvent("UID:r\r\nSUMMARY:R\r\nDTSTART;TZID=America/New_York:20080101T090000\r\n"
                                     "RDATE;TZID=America/New_York:" +
                                     hostile::millionInstants().join(',') + "\r\n"));
     }},
    {"three hundred zones driven by rules",
     [] {
         QByteArray zones;
         QByteArray events;
         for (int zone = 0; zone < 300; ++zone) {
             const QByteArray name = "Zone" + QByteArray::number(zone);
             zones += "BEGIN:VTIMEZONE\r\nTZID:" + name +
                      "\r\nBEGIN:STANDARD\r\nDTSTART:19010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
                      "DTSTART:19010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                      "RRULE:FREQ=MONTHLY;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
             events += icsEvent("UID:z" + QByteArray::number(zone) + "\r\nSUMMARY:Z\r\nDTSTART;TZID=" + name +
                                ":20080105T093000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n");
         }
         return icsCalendar(zones + events);
     }},
    {"two thousand series every second in another zone",
     [] {
         QByteArray series;
         for (int index = 0; index < 2000; ++index)
             series += icsEvent("UID:s" + QByteArray::number(index) +
                                "\r\nSUMMARY:S\r\nDTSTART;TZID=America/New_York:20080101T090000\r\n"
                                "RRULE:FREQ=SECONDLY\r\n");
         return icsCalendar(series);
     }},
};
