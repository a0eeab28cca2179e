#include "exchange/calendars/BirthdayRecords.h"

#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

QList<ImportedEvent> BirthdayRecords::events(const QList<VCardPerson> &people, int firstYear)
{
    const QString titleTemplate = ovString(QStringLiteral("ImportAddrBookBDayEventTitleTemplate"));
    RecurrenceRule yearly;
    yearly.setFrequency(QStringLiteral("yearly"));
    yearly.setInterval(1);
    QList<ImportedEvent> made;
    for (const VCardPerson &person : people) {
        const QString name = VCardReader::displayName(person);
        if (!person.birthday.isValid() || name.isEmpty())
            continue;
        const int year = person.birthdayHasYear ? person.birthday.year() : firstYear;
        int day = person.birthday.day();
        // A 29 February without a year falls in a year that may have none.
        if (!QDate::isLeapYear(year) && person.birthday.month() == 2 && day == 29)
            day = 28;
        ImportedEvent event;
        event.syncIdentifier = person.identifier;
        event.title = stringWithFormat(titleTemplate, {name});
        event.allDay = true;
        event.start = CalendarDate(year, person.birthday.month(), day);
        event.end = event.start.endOfDay();
        event.rule = yearly;
        event.position = person.position;
        made.append(event);
    }
    return made;
}
