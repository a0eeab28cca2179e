#pragma once

#include "exchange/dates/DateNames.h"
#include "exchange/dates/LocaleDatePatterns.h"
#include "exchange/eventfile/EventFileRow.h"

#include <optional>

struct EventFileRecord;

// What the fields of a row mean. After the title come the all-day flag
// ("1" or "0", "yes" or "no" in any case), the start and the end (in the
// file's all-day or timed pattern, by the flag), and optionally a fill
// colour "#RRGGBB", the repeat rule ("RRULE:...", its dates in the all-day
// pattern) and its exception dates ("EXDATE:..."). A fifth field that is
// neither a colour nor a rule is passed over and the next one taken as the
// rule. Rules of old files, written without quotes in the comma form, come
// split at their commas: the fields after such a rule belong to it until one
// begins with "EXDATE:" or a quote. A rule is refused as a calendar file's
// is (RecurrenceRuleLimits), and so is one of times of the day, which an
// event's rule does not hold: the row comes in without it, told.
class EventFileRowParser
{
public:
    EventFileRowParser(const EventDatePatterns &patterns, const QLocale &locale, const CalendarDate &today);

    // Nothing for a row that is not valid: a fault, no title, fewer than
    // three fields after it, an unknown flag, a date that cannot be read.
    std::optional<EventFileRow> parse(const EventFileRecord &record) const;

private:
    void readRule(const EventFileRecord &record, qsizetype ruleField, EventFileRow &row) const;

    EventDatePatterns m_patterns;
    DateNames m_names;
    CalendarDate m_today;
};
