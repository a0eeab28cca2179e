#pragma once

#include "exchange/calendars/ImportedEvent.h"
#include "exchange/import/ImportCost.h"

#include <QByteArray>

class ExpansionBudget;

// Reads iCalendar text (a file's or a server's) into plain event records,
// on any thread. Times with a zone become the computer's wall time, floating
// times stay as written; an all-day end is exclusive in the text and
// inclusive in the records. Rules go to the model's rule reader; a series
// whose rule the model cannot hold (more often than daily, hours, minutes or
// seconds, added dates) is expanded over `first` to `last` into copies, as
// many as the import's `budget` still allows; a series cut short by a limit
// is reported with the copies it gave. Of two copies of one event (one UID,
// one occurrence) the later version stands (RFC 5546: the higher sequence,
// then the later stamp) and the other is told as replaced; copies their
// versions do not tell apart all come in. Damaged components are skipped
// and counted, lines that cannot be read left out and told; text that is
// too large or holds too many components is refused whole. A stopped budget
// ends the reading early, with part of the events.
class ICalendarReader
{
public:
    static constexpr qint64 LargestText = 64 * 1024 * 1024;
    static constexpr int MostComponents = 100000;
    // Copies one expanded series may give.
    static constexpr int MostCopies = int(ImportCost::MostCopiesOfASeries);

    static ImportedCalendar read(const QByteArray &text, const CalendarDate &first, const CalendarDate &last,
                                 ExpansionBudget &budget);
};
