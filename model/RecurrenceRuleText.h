#pragma once

#include "model/RecurrenceDateFormatter.h"
#include "model/RecurrenceRule.h"

#include <QString>

#include <optional>

// A rule's two lines of iCalendar text: "RRULE:FREQ=...;..." for the rule and
// "EXDATE:..." for its exception dates. Reading is forgiving, as files from
// other programs vary: unknown parts, pieces without "=", unknown day names
// and unreadable dates are skipped one by one and the rest still applies.
class RecurrenceRuleText
{
public:
    // The empty string for a rule that does not repeat. The line says what
    // the rule means here to programs with other defaults: WKST is always
    // written (SU for a rule without a week start), and a count below 1,
    // which leaves the event alone, is written COUNT=1.
    static QString iCalRepresentation(const RecurrenceRule &rule, const RecurrenceDateFormatter &formatter);
    // Sets the parts found in the text; the others keep their values (a
    // FREQ part clears the exception dates, so read the exception line
    // after). False, and nothing changed, unless the text starts "RRULE:".
    static bool setFromICalRepresentation(RecurrenceRule &rule, const QString &text,
                                          const RecurrenceDateFormatter &formatter);
    // A new rule from a recurrence line; none when the text is not one or
    // names no frequency.
    static std::optional<RecurrenceRule> ruleFromICalRepresentation(const QString &text,
                                                                    const RecurrenceDateFormatter &formatter);

    // The empty string when there are no exception dates.
    static QString iCalRepOfExceptionDates(const RecurrenceRule &rule, const RecurrenceDateFormatter &formatter);
    // Adds each date of an "EXDATE:" line; false, and nothing changed, for
    // other text.
    static bool setFromICalRepOfExceptionDates(RecurrenceRule &rule, const QString &text,
                                               const RecurrenceDateFormatter &formatter);
};
