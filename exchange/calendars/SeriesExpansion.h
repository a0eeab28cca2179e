#pragma once

#include "exchange/calendars/BoundedRecurrence.h"
#include "exchange/calendars/ICalendarComponents.h"

#include <QString>

class ExpansionBudget;

// A series the model cannot hold, brought in as copies: an event of its own
// for each occurrence over the calendar's range, as many as the import's
// budget still allows. The occurrences are the union of what each of its
// rules and added dates gives, the start among them, less the dates left
// out; each added date may be a period with its own end. A changed
// occurrence takes the place of the occurrence at the instant it names,
// whatever zone or form it is written in; one that names no occurrence
// stands alone.
class SeriesExpansion
{
public:
    SeriesExpansion(const CalendarDate &first, const CalendarDate &last, ExpansionBudget &budget);

    // The copies of the series of `group`, known by `uid`, appended to the
    // events of `result`; told there when a limit cut it short.
    void expand(const QString &uid, const ComponentGroup &group, const TimeReader &times,
                ImportedCalendar &result);

private:
    // An instant of the series: where the series' own times put it, the
    // end of an added period (null for the series' length), and how the
    // text writes it, for the copy's sync identifier.
    struct Occurrence
    {
        CalendarDate at;
        CalendarDate end;
        QString written;
    };
    class Occurrences;

    // The walk of a rule over the range, in the terms of the series' start.
    BoundedRecurrence instantsOf(const icalrecurrencetype &rule, icalproperty *startProperty,
                                 const icaltimetype &start, qint64 length, const TimeReader &times,
                                 ExpansionBudget &budget) const;

    CalendarDate m_first;
    CalendarDate m_last;
    ExpansionBudget &m_budget;
};
