/*
 * Makes one yearly all-day event for each person with a valid birthday and a name, in the order
 * given. Two rules are built once, before the loop, and shared by the events: a plain yearly one,
 * and one for those born on 29 February.
 */
#include "exchange/calendars/BirthdayRecords.h"

#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

QList<ImportedEvent> BirthdayRecords::events(const QList<VCardPerson> &people, int firstYear)
{
    const QString titleTemplate = ovString(QStringLiteral("ImportAddrBookBDayEventTitleTemplate"));
    RecurrenceRule yearly;
    yearly.setFrequency(QStringLiteral("yearly"));
    yearly.setInterval(1);
    // Someone born on 29 February has a birthday every year: on the last day
    // of February, so 28 February in common years.
    RecurrenceRule lastDayOfFebruary = yearly;
    lastDayOfFebruary.setBymonth({2});
    // Negative days count back from the month's end, so -1 is the 29th in leap years and the 28th
    // in others.
    lastDayOfFebruary.setBymonthday({-1});
    const auto everyYear = std::make_shared<const RecurrenceRule>(yearly);
    const auto everyLastDayOfFebruary = std::make_shared<const RecurrenceRule>(lastDayOfFebruary);
    QList<ImportedEvent> made;
    for (const VCardPerson &person : people) {
        const QString name = VCardReader::displayName(person);
        if (!person.birthday.isValid() || name.isEmpty())
            continue;
        const int year = person.birthdayHasYear ? person.birthday.year() : firstYear;
        const int month = person.birthday.month();
        const bool leapDay = month == 2 && person.birthday.day() == 29;
        ImportedEvent event;
        event.syncIdentifier = person.identifier;
        event.title = stringWithFormat(titleTemplate, {name});
        event.allDay = true;
        // Keeps the first day on one the rule gives: 29 February without a year and firstYear 2025
        // starts on 28 February 2025.
        event.start =
            CalendarDate(year, month, leapDay ? CalendarDate::daysInMonth(month, year) : person.birthday.day());
        event.end = event.start.endOfDay();
        event.rule = leapDay ? everyLastDayOfFebruary : everyYear;
        event.position = person.position;
        made.append(event);
    }
    return made;
}
