#pragma once

#include "exchange/import/ImportCost.h"
#include "model/RecurrenceExpansion.h"
#include "platform/values/CalendarDate.h"

class Calendar;

// What one import may add to a document: its events, the changed
// occurrences they bring and the occurrences their series make in the
// calendar's range, together. A file of a megabyte can hold ten thousand
// daily series, which a calendar of ten years turns into tens of millions of
// occurrences, or a few million plain rows. The first event that does not
// fit cuts the import short there: it and every event after it are left out
// (and told), the import's events before it stay.
//
// Each is priced as ImportCost prices it, and the bound is the import's
// share for what it adds: the worst file for it takes well under 1 GB and
// 10 s while it is imported.
class ImportAllowance
{
public:
    // In occurrences.
    static constexpr qint64 MostAdded = ImportCost::Adding;

    // The calendar's range is read now: an allowance is kept on any thread.
    explicit ImportAllowance(const Calendar &calendar, qint64 mostAdded = MostAdded);
    ImportAllowance(const CalendarDate &first, const CalendarDate &last, qint64 mostAdded = MostAdded);

    // Counts an event from `start`, repeating by `rule` (none for a single
    // event), with `changed` detached occurrences against what is left;
    // false, and nothing counted, when it does not fit or the import was cut
    // short before. `expanded`, where given, takes the days of the series
    // counted, for its making.
    bool take(const CalendarDate &start, const RecurrenceRule *rule, qsizetype changed = 0,
              RecurrenceExpansion::Expanded *expanded = nullptr);
    bool cutShort() const { return m_cutShort; }
    // How many single events the allowance takes: what the user is told.
    qint64 mostEvents() const { return m_mostAdded / ImportCost::Event; }

private:
    CalendarDate m_first;
    CalendarDate m_last;
    qint64 m_mostAdded;
    qint64 m_left;
    bool m_cutShort = false;
};
