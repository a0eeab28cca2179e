#pragma once

#include "tests/tools/EventLines.h"

#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <iterator>
#include <optional>

// The benchmarks' events, as a user's calendar holds them: mostly distinct
// titles (meetings with people about things, trips, appointments, chores),
// a few repeated ones (public holidays, and birthdays of the same people
// from year to year), a description for about a third, and a mix of
// timed events of a quarter hour to three hours, all-day events, events of
// several days, and repeating ones. The same count, first day and span give
// the same events on any machine.
struct RealisticEvent
{
    QString title;
    // Empty for most events.
    QString description;
    bool allDay = false;
    // The first and last day of an all-day event; the start and end times
    // of a timed one.
    CalendarDate start;
    CalendarDate end;
    // An iCalendar rule without "RRULE:"; empty when the event does not repeat.
    QString rule;
    // Days (all-day) or starts (timed) the rule leaves out.
    QList<CalendarDate> exceptions;
};

class RealisticEvents
{
public:
    enum class Repeating {
        // As a year a user fills in: about one event in sixteen repeats,
        // weekly, daily for a few days, monthly or yearly.
        AsTyped,
        // As a calendar file exported from a busy shared calendar: 58 in 100
        // repeat, with every kind of rule and, for a third of those, two
        // exception dates.
        AsExported,
        // As one person's calendar exported: 20 in 100 repeat, with the
        // exported rules.
        AsExportedByOne,
    };

    // The zone a calendar file's times are written in, with the definition
    // the file gives of it.
    struct FileZone
    {
        QByteArray name;
        QByteArray definition;
    };

    // `count` events spread over `days` days from `first`.
    static QList<RealisticEvent> make(int count, const CalendarDate &first, int days,
                                      Repeating repeating = Repeating::AsTyped)
    {
        QList<RealisticEvent> events;
        events.reserve(count);
        int repeated = 0;
        for (int i = 0; i < count; ++i) {
            Draw draw(i);
            RealisticEvent event;
            const CalendarDate day = first.dateByAddingDays(int(draw.below(quint64(days))));
            const int kind = int(draw.below(100));
            if (kind < 3)
                holiday(event, draw, day);
            else if (kind < 7)
                birthday(event, draw, day);
            else if (kind < 20)
                allDayEvent(event, draw, day, 1);
            else if (kind < 26)
                allDayEvent(event, draw, day, 2 + int(draw.below(6)));
            else if (kind < 28)
                trip(event, draw, day);
            else
                timedEvent(event, draw, day);
            if (draw.below(100) < 32)
                event.description = description(draw);
            if (repeating != Repeating::AsTyped) {
                if (i % 100 < (repeating == Repeating::AsExported ? 58 : 20))
                    exportedRule(event, repeated++);
            } else if (event.rule.isEmpty() && draw.below(16) == 0) {
                typedRule(event, draw);
            }
            events.append(event);
        }
        return events;
    }

    // The title the program stores for an event read from a calendar file:
    // its summary, and its description after " : ".
    static QString storedTitle(const RealisticEvent &event)
    {
        return event.description.isEmpty() ? event.title : event.title + QStringLiteral(" : ") + event.description;
    }

    // As lines of a page renderer's events file, each title as stored.
    // Exception dates have no place there: only the typed mix is given so.
    static QList<EventLine> lines(const QList<RealisticEvent> &events)
    {
        QList<EventLine> lines;
        lines.reserve(events.size());
        for (const RealisticEvent &event : events) {
            EventLine line;
            line.allDay = event.allDay;
            line.start = event.start;
            line.end = event.end;
            line.title = storedTitle(event);
            if (!event.rule.isEmpty())
                line.rule = QStringLiteral("RRULE:") + event.rule;
            lines.append(line);
        }
        return lines;
    }

    // As a calendar file a calendar program writes; its timed events in
    // `zone` where one is given (their ends of rules in UTC, as the standard
    // has them then), else in no zone.
    static QByteArray calendarFile(const QList<RealisticEvent> &events, const std::optional<FileZone> &zone = std::nullopt)
    {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvane benchmarks//EN\r\n";
        if (zone)
            text += zone->definition;
        const QByteArray timed = zone ? ";TZID=" + zone->name + ":" : QByteArray(":");
        for (qsizetype i = 0; i < events.size(); ++i) {
            const RealisticEvent &event = events.at(i);
            const QByteArray kind = event.allDay ? ";VALUE=DATE:" : timed;
            // An all-day event ends on the day after its last.
            const CalendarDate end = event.allDay ? event.end.dateByAddingOneDay() : event.end;
            text += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) + "-" + QByteArray::number(event.start.dayNumber()) +
                    "@example.org\r\nDTSTAMP:20231201T090000Z\r\n" + folded("SUMMARY:" + escaped(event.title));
            if (!event.description.isEmpty())
                text += folded("DESCRIPTION:" + escaped(event.description));
            text += "DTSTART" + kind + written(event.start, event.allDay) + "\r\nDTEND" + kind +
                    written(end, event.allDay) + "\r\n";
            if (!event.rule.isEmpty()) {
                QByteArray rule = event.rule.toLatin1();
                if (zone && !event.allDay && rule.contains("UNTIL="))
                    rule.replace("T235959", "T235959Z");
                text += "RRULE:" + rule + "\r\n";
            }
            if (!event.exceptions.isEmpty()) {
                QByteArrayList days;
                for (const CalendarDate &day : event.exceptions)
                    days.append(written(day, event.allDay));
                text += "EXDATE" + kind + days.join(',') + "\r\n";
            }
            text += "END:VEVENT\r\n";
        }
        return text + "END:VCALENDAR\r\n";
    }

    // How many in 100 of the events' titles no other event has.
    static int distinctTitlesPercent(const QList<RealisticEvent> &events)
    {
        QHash<QString, int> counts;
        for (const RealisticEvent &event : events)
            ++counts[event.title];
        int alone = 0;
        for (const int count : std::as_const(counts))
            alone += count == 1;
        return events.isEmpty() ? 100 : int(qint64(alone) * 100 / events.size());
    }

private:
    // A pseudo-random stream of its own for each event (splitmix64).
    class Draw
    {
    public:
        explicit Draw(int index) : m_state(quint64(index) * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
        quint64 below(quint64 bound)
        {
            quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return (z ^ (z >> 31)) % bound;
        }
        template<class List>
        QString from(const List &list)
        {
            return QString::fromUtf8(list[below(std::size(list))]);
        }

    private:
        quint64 m_state;
    };

    static constexpr const char *FirstNames[] = {
        "Anna",   "Ben",    "Carla",  "David",  "Elif",   "Finn",    "Greta",  "Hugo",   "Ines",   "Jonas",
        "Kira",   "Lars",   "Maja",   "Nils",   "Olga",   "Paul",    "Rosa",   "Sami",   "Tessa",  "Ugo",
        "Vera",   "Wim",    "Yara",   "Zoe",    "Amir",   "Bea",     "Chen",   "Dana",   "Emil",   "Fatma",
        "Gil",    "Hanna",  "Ivo",    "Julia",  "Karim",  "Lea",     "Marco",  "Nora",   "Omar",   "Pia",
        "Quentin", "Rita",  "Sven",   "Tara",   "Uwe",    "Valentina", "Willem", "Xenia", "Yusuf",  "Zora"};
    static constexpr const char *LastNames[] = {
        "Albers",  "Brandt", "Costa",   "Dietz",  "Eriksen", "Fischer", "Garcia",  "Hoffmann", "Iversen", "Jansen",
        "Keller",  "Lange",  "Moreau",  "Novak",  "Olsen",   "Peters",  "Quinn",   "Rossi",    "Schulz",  "Toth",
        "Ullrich", "Vogel",  "Weber",   "Xu",     "Yilmaz",  "Zimmer",  "Berger",  "Conti",    "Dubois",  "Engel"};
    static constexpr const char *Topics[] = {
        "budget",        "quarterly report", "website launch", "hiring plan",   "office move",   "product roadmap",
        "grant proposal", "board meeting",  "supplier contract", "training plan", "school trip",  "kitchen renovation",
        "tax return",     "insurance claim", "spring fair",    "newsletter",     "annual review", "onboarding",
        "garden project", "choir concert",  "marketing campaign", "server upgrade", "wedding plans", "book club",
        "lease renewal",  "fundraiser",     "data migration",  "safety audit",   "trade show",    "holiday rota"};
    static constexpr const char *Meetings[] = {"Meeting about", "Call about",   "Review of",  "Workshop on",
                                               "Lunch to discuss", "Planning for", "Catch-up on", "Presentation of",
                                               "Deadline:",     "Draft of"};
    static constexpr const char *Appointments[] = {"Dentist",   "Doctor",  "Physiotherapy", "Haircut",  "Car service",
                                                   "Eye test",  "Vet",     "Parent evening", "Bank",    "Piano lesson",
                                                   "Tennis",    "Yoga",    "Swimming lesson", "Plumber", "Passport office"};
    static constexpr const char *Places[] = {"Berlin",  "Lisbon", "Vienna", "Oslo",    "Madrid", "Prague",
                                             "Dublin",  "Zurich", "Milan",  "Krakow",  "Ghent",  "Porto",
                                             "Seville", "Bergen", "Lyon",   "Tallinn", "Bristol", "Graz"};
    static constexpr const char *Holidays[] = {
        "New Year's Day", "Epiphany",  "Good Friday",   "Easter Monday",  "Labour Day",   "Ascension Day",
        "Whit Monday",    "Corpus Christi", "Assumption Day", "Reformation Day", "All Saints' Day", "Christmas Eve",
        "Christmas Day",  "Boxing Day", "New Year's Eve", "Mother's Day",  "Father's Day", "Summer solstice"};
    static constexpr const char *Sentences[] = {
        "Bring the printed agenda and last month's figures.",
        "Room 4.12 on the fourth floor, ask at the front desk.",
        "Parking is behind the building; the side entrance is open until six.",
        "Call if running late.",
        "Dial-in details are in the invitation; the code changes each week.",
        "Remember the signed forms and a copy of the contract.",
        "Check the train times the evening before.",
        "Gift ideas: a book, concert tickets or a plant.",
        "Agenda: open points, next steps, any other business.",
        "Pick up the keys from the neighbours first."};

    static QString person(Draw &draw) { return draw.from(FirstNames) + u' ' + draw.from(LastNames); }

    static void setAllDay(RealisticEvent &event, const CalendarDate &day, int length)
    {
        event.allDay = true;
        event.start = day.beginningOfDay();
        event.end = day.dateByAddingDays(length - 1).beginningOfDay();
    }

    static void holiday(RealisticEvent &event, Draw &draw, const CalendarDate &day)
    {
        event.title = draw.from(Holidays);
        setAllDay(event, day, 1);
    }

    static void birthday(RealisticEvent &event, Draw &draw, const CalendarDate &day)
    {
        event.title = person(draw) + QStringLiteral("'s birthday");
        setAllDay(event, day, 1);
        event.rule = QStringLiteral("FREQ=YEARLY");
    }

    static void allDayEvent(RealisticEvent &event, Draw &draw, const CalendarDate &day, int length)
    {
        if (length == 1)
            event.title = QStringLiteral("%1 %2 (%3)").arg(draw.from(Meetings), draw.from(Topics), person(draw));
        else
            event.title = QStringLiteral("%1 in %2, %3 %4").arg(draw.from(Topics), draw.from(Places), person(draw))
                              .arg(draw.below(90) + 10);
        setAllDay(event, day, length);
    }

    static void trip(RealisticEvent &event, Draw &draw, const CalendarDate &day)
    {
        event.title = QStringLiteral("Flight %1%2 %3 to %4")
                          .arg(QChar(u'A' + int(draw.below(26))))
                          .arg(QChar(u'A' + int(draw.below(26))))
                          .arg(draw.below(9000) + 100)
                          .arg(draw.from(Places));
        event.start = CalendarDate::fromDayNumber(day.dayNumber(), int(6 + draw.below(14)) * 3600);
        event.end = event.start.dateByAddingSeconds(qint64(20 + draw.below(50)) * 3600);
    }

    static void timedEvent(RealisticEvent &event, Draw &draw, const CalendarDate &day)
    {
        static constexpr int Minutes[] = {15, 30, 30, 45, 60, 60, 60, 90, 120, 180};
        if (draw.below(3) == 0)
            event.title = QStringLiteral("%1 with %2").arg(draw.from(Appointments), person(draw));
        else
            event.title = QStringLiteral("%1 %2 with %3").arg(draw.from(Meetings), draw.from(Topics), person(draw));
        const int quarter = int(draw.below(4 * 13)) + 4 * 7;
        event.start = CalendarDate::fromDayNumber(day.dayNumber(), quarter * 900);
        event.end = event.start.dateByAddingSeconds(qint64(Minutes[draw.below(std::size(Minutes))]) * 60);
    }

    static QString description(Draw &draw)
    {
        QStringList sentences;
        const int count = 1 + int(draw.below(3));
        for (int i = 0; i < count; ++i)
            sentences << draw.from(Sentences);
        if (draw.below(2) == 0)
            sentences << QStringLiteral("Reference %1-%2.").arg(draw.below(9000) + 1000).arg(draw.below(90) + 10);
        return sentences.join(u' ');
    }

    static void typedRule(RealisticEvent &event, Draw &draw)
    {
        static constexpr const char *Rules[] = {"FREQ=WEEKLY;COUNT=12", "FREQ=WEEKLY;COUNT=30", "FREQ=DAILY;COUNT=5",
                                                "FREQ=MONTHLY;COUNT=6", "FREQ=WEEKLY;INTERVAL=2;COUNT=10"};
        event.rule = draw.from(Rules);
    }

    // The exported mix's rules in turn; "+N" ends a rule N days after its
    // event's start.
    static void exportedRule(RealisticEvent &event, int index)
    {
        static constexpr const char *Rules[] = {"FREQ=DAILY;COUNT=120",
                                                "FREQ=WEEKLY;BYDAY=MO,WE,FR;UNTIL=+250",
                                                "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
                                                "FREQ=WEEKLY",
                                                "FREQ=DAILY;INTERVAL=2;UNTIL=+120",
                                                "FREQ=MONTHLY;BYMONTHDAY=1,15",
                                                "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;COUNT=40",
                                                "FREQ=MONTHLY;BYDAY=2TU,-1FR",
                                                "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=160",
                                                "FREQ=YEARLY;BYMONTH=1,4,7,10;BYMONTHDAY=1",
                                                "FREQ=MONTHLY;BYDAY=SA,SU;BYSETPOS=1,-1",
                                                "FREQ=YEARLY"};
        // A birthday keeps its yearly rule.
        if (event.rule.isEmpty()) {
            QString rule = QString::fromLatin1(Rules[index % std::size(Rules)]);
            if (const qsizetype until = rule.indexOf(QStringLiteral("UNTIL=+")); until >= 0) {
                const CalendarDate last = event.start.dateByAddingDays(rule.mid(until + 7).toInt());
                rule = rule.left(until + 6) + last.descriptionDateOnly() +
                       (event.allDay ? QString() : QStringLiteral("T235959"));
            }
            event.rule = rule;
        }
        if (index % 3 == 0)
            event.exceptions = {event.start.dateByAddingDays(7), event.start.dateByAddingDays(14)};
    }

    static QByteArray written(const CalendarDate &date, bool allDay)
    {
        const QByteArray day = date.descriptionDateOnly().toLatin1();
        if (allDay)
            return day;
        return day + 'T' + QByteArray::number(date.hourOfDay() * 10000 + date.minuteOfHour() * 100).rightJustified(6, '0');
    }

    // A content line as a calendar file writes it: folded after 75 bytes
    // (the events' texts are ASCII).
    static QByteArray folded(const QByteArray &line)
    {
        QByteArray text = line.left(75);
        for (qsizetype at = 75; at < line.size(); at += 74)
            text += "\r\n " + line.mid(at, 74);
        return text + "\r\n";
    }

    // Text as a calendar file writes it.
    static QByteArray escaped(const QString &text)
    {
        QByteArray bytes = text.toUtf8();
        bytes.replace('\\', "\\\\").replace(';', "\\;").replace(',', "\\,");
        return bytes;
    }
};
