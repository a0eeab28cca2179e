#pragma once

#include "exchange/calendars/ImportedEvent.h"
#include "exchange/calendars/VCardReader.h"

#include <QList>

// Turns people into yearly all-day birthday events: titled with the
// "ImportAddrBookBDayEventTitleTemplate" text and the person's name, on the
// birthday (a birthday without a year starts in `firstYear`), identified by
// the card. People without a birthday or any name make none.
class BirthdayRecords
{
public:
    static QList<ImportedEvent> events(const QList<VCardPerson> &people, int firstYear);
};
