#pragma once

#include <QString>

class CalendarDate;

// The stored texts of dates, shared between the events that start or end at
// the same minute. A document's series make hundreds of thousands of
// occurrences, and their days and times repeat from series to series: a text
// held once spares each occurrence two allocations of its own.
class SharedDateTexts
{
public:
    // descriptionNoTimeZone() of `date`, the same text as earlier askers of
    // that minute got while any of them still holds it.
    static QString of(const CalendarDate &date);
};
