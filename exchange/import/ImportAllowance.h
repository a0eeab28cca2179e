#pragma once

#include <QtGlobal>

class Calendar;
class CalendarDate;
class RecurrenceRule;

// What one import may add to a document: its events, the changed
// occurrences they bring and the occurrences their series make in the
// calendar's range, together. A file of a megabyte can hold ten thousand
// daily series, which a calendar of ten years turns into tens of millions of
// occurrences, or a few million plain rows. The first event that does not
// fit cuts the import short there: it and every event after it are left out
// (and told), the import's events before it stay. The bound takes ten
// thousand events of a busy working calendar with their repeats over two
// years (some 290,000); the worst file for it, half a million plain rows,
// takes about 1.4 GB while it is imported.
class ImportAllowance
{
public:
    static constexpr qint64 MostAdded = 500000;

    explicit ImportAllowance(const Calendar &calendar);

    // Counts an event from `start`, repeating by `rule` (none for a single
    // event), with `changed` detached occurrences against what is left;
    // false, and nothing counted, when it does not fit or the import was cut
    // short before.
    bool take(const CalendarDate &start, const RecurrenceRule *rule, qsizetype changed = 0);
    bool cutShort() const { return m_cutShort; }

private:
    const Calendar &m_calendar;
    qint64 m_left = MostAdded;
    bool m_cutShort = false;
};
