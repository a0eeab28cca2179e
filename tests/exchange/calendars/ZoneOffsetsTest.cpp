#include "CalendarImportFixture.h"

#include "exchange/calendars/ComputerWallClock.h"
#include "exchange/calendars/LibicalOwned.h"
#include "exchange/calendars/ZoneOffsets.h"
#include "support/CalendarDatePrinting.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

namespace {

qint64 utcSeconds(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc()).toSecsSinceEpoch();
}

std::vector<std::pair<qint64, int>> changesOf(const ZoneOffsets &offsets)
{
    std::vector<std::pair<qint64, int>> changes;
    for (const ZoneOffsets::Change &change : offsets.changes())
        changes.emplace_back(change.at, change.offset);
    return changes;
}

// The offsets of the zone `name` that `definition` defines, as libical
// reads times through it, from `from` to `until`.
std::vector<std::pair<qint64, int>> definedChanges(const QByteArray &definition, const char *name, qint64 from,
                                                   qint64 until)
{
    const OwnedComponent calendar(icalparser_parse_string(
        ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n" + definition + "END:VCALENDAR\r\n")
            .constData()));
    icaltimezone *zone = calendar ? icalcomponent_get_timezone(calendar.get(), name) : nullptr;
    EXPECT_TRUE(zone) << name;
    return zone ? changesOf(ZoneOffsets::of(zone, from, until)) : std::vector<std::pair<qint64, int>>{};
}

const QByteArray WindowsBerlin = "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\nBEGIN:STANDARD\r\n"
                                 "DTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                                 "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
                                 "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\n"
                                 "TZOFFSETTO:+0200\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\n"
                                 "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
const QByteArray WindowsSydney = "BEGIN:VTIMEZONE\r\nTZID:AUS Eastern Standard Time\r\nBEGIN:STANDARD\r\n"
                                 "DTSTART:16010101T030000\r\nTZOFFSETFROM:+1100\r\nTZOFFSETTO:+1000\r\n"
                                 "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=4\r\nEND:STANDARD\r\n"
                                 "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+1000\r\n"
                                 "TZOFFSETTO:+1100\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=10\r\n"
                                 "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
const QByteArray WindowsNewYork = "BEGIN:VTIMEZONE\r\nTZID:Eastern Standard Time\r\nBEGIN:STANDARD\r\n"
                                  "DTSTART:16010101T020000\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
                                  "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=11\r\nEND:STANDARD\r\n"
                                  "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:-0500\r\n"
                                  "TZOFFSETTO:-0400\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3\r\n"
                                  "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
// Moscow's rules changed twice: summer time to 2010, then four hours ahead
// all year from 2011, then three from the end of 2014.
const QByteArray MoscowHistory = "BEGIN:VTIMEZONE\r\nTZID:Moscow\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0300\r\n"
                                 "TZOFFSETTO:+0400\r\nDTSTART:19930328T020000\r\n"
                                 "RRULE:FREQ=YEARLY;UNTIL=20100327T230000Z;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                                 "BEGIN:STANDARD\r\nTZOFFSETFROM:+0400\r\nTZOFFSETTO:+0300\r\n"
                                 "DTSTART:19961027T030000\r\nRRULE:FREQ=YEARLY;UNTIL=20101030T230000Z;BYMONTH=10;BYDAY=-1SU\r\n"
                                 "END:STANDARD\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0400\r\n"
                                 "DTSTART:20110327T020000\r\nRDATE:20110327T020000\r\nEND:STANDARD\r\n"
                                 "BEGIN:STANDARD\r\nTZOFFSETFROM:+0400\r\nTZOFFSETTO:+0300\r\n"
                                 "DTSTART:20141026T020000\r\nRDATE:20141026T020000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

} // namespace

// A zone a calendar defines has the offsets of the zone of the database it
// stands for, whatever its name and from whenever its parts begin: in
// either hemisphere, and where its rules changed over the years.
TEST(ZoneOffsets, AZoneACalendarDefinesHasTheOffsetsOfTheZoneItStandsFor)
{
    const struct
    {
        const char *name;
        QByteArray definition;
        const char *standsFor;
        int firstYear;
        int lastYear;
    } zones[] = {
        {"W. Europe Standard Time", WindowsBerlin, "Europe/Berlin", 2026, 2028},
        {"AUS Eastern Standard Time", WindowsSydney, "Australia/Sydney", 2026, 2028},
        {"Eastern Standard Time", WindowsNewYork, "America/New_York", 2026, 2028},
        {"Moscow", MoscowHistory, "Europe/Moscow", 2009, 2015},
    };
    for (const auto &zone : zones) {
        SCOPED_TRACE(zone.name);
        const qint64 from = utcSeconds(zone.firstYear, 1, 1);
        const qint64 until = utcSeconds(zone.lastYear, 12, 31);
        const std::vector<std::pair<qint64, int>> database =
            changesOf(ZoneOffsets::of(QTimeZone(zone.standsFor), from, until));
        EXPECT_GT(database.size(), 2u);
        EXPECT_EQ(definedChanges(zone.definition, zone.name, from, until), database);
    }
}

// Parts of a definition whose changes come an hour apart (a hostile file's,
// or one whose onsets are listed day by day) keep every change.
TEST(ZoneOffsets, ChangesHoursApartAreAllKept)
{
    const QByteArray definition = "BEGIN:VTIMEZONE\r\nTZID:Odd\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                                  "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
                                  "DTSTART:20270601T020000\r\nRDATE:20270601T020000\r\nTZOFFSETFROM:+0100\r\n"
                                  "TZOFFSETTO:+0500\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nDTSTART:20270601T070000\r\n"
                                  "RDATE:20270601T070000\r\nTZOFFSETFROM:+0500\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                                  "END:VTIMEZONE\r\n";
    const std::vector<std::pair<qint64, int>> expected{
        {utcSeconds(2027, 1, 1), 3600}, {utcSeconds(2027, 6, 1, 1), 5 * 3600}, {utcSeconds(2027, 6, 1, 2), 3600}};
    EXPECT_EQ(definedChanges(definition, "Odd", utcSeconds(2027, 1, 1), utcSeconds(2027, 12, 31)), expected);
}

// The computer's clock, read once, gives every instant the day and time the
// system gives it, around each change of its zone's clocks too: zones with
// and without summer time, in either hemisphere, one that skipped a day,
// one set by a rule rather than a name, and one the system does not know.
TEST(ComputerWallClock, GivesEachInstantTheSystemsDate)
{
    for (const char *zone : {"UTC", "Europe/Berlin", "Australia/Sydney", "America/New_York", "Asia/Kolkata",
                             "Pacific/Apia", "Europe/Moscow", "CET-1CEST,M3.5.0,M10.5.0/3", "Nowhere/Else"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone computer(zone);
        const ComputerWallClock clock;
        // Each hour of some years of changed rules, then every ten minutes
        // of the weeks of this decade's changes.
        std::vector<qint64> instants;
        for (qint64 at = utcSeconds(2010, 1, 1); at < utcSeconds(2016, 1, 1); at += 3600)
            instants.push_back(at);
        for (const int year : {2026, 2027})
            for (const int month : {3, 4, 10, 11})
                for (qint64 at = utcSeconds(year, month, 1); at < utcSeconds(year, month, 15); at += 600)
                    instants.push_back(at);
        int wrong = 0;
        for (const qint64 at : instants) {
            const CalendarDate system = CalendarDate::dateWithDate(QDateTime::fromSecsSinceEpoch(at, QTimeZone::utc()));
            if (clock.dateOf(at) != system && ++wrong <= 3)
                ADD_FAILURE() << at << ": " << testing::PrintToString(clock.dateOf(at)) << " where the system says "
                              << testing::PrintToString(system);
        }
        EXPECT_EQ(wrong, 0);
    }
}
