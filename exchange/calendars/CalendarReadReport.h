#pragma once

#include "exchange/calendars/ImportedEvent.h"
#include "exchange/calendars/UnknownZones.h"
#include "exchange/import/ImportReport.h"

// What the reading of calendars (files, a server's, a holiday list) could
// not bring in or brought in otherwise, gathered calendar by calendar and
// told with the import that made their events, in the same words wherever
// they were read.
class CalendarReadReport
{
public:
    void add(const ImportedCalendar &read);
    // Into the report of the import that made the events read.
    void tell(ImportReport &report) const;

private:
    ImportReport m_read;
    UnknownZones m_unknownZones;
    UnknownZones m_costlyZones;
};
