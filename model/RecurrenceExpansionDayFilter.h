#pragma once

#include "model/RecurrenceExpansionWeekNumbers.h"
#include "model/RecurrenceRule.h"

#include <QList>

#include <array>
#include <vector>

struct RecurrenceExpansionDayCursor;

// The day parts of a rule (BYMONTH, BYWEEKNO, BYYEARDAY, BYMONTHDAY, BYDAY)
// after the defaults the event's day supplies, tested against single days.
// On days only, expanding a period by one part and limiting by another gives
// the days that pass every part, so each part is one test here.
//
// Defaults: a weekly rule without BYDAY repeats on the event's weekday, a
// monthly rule without BYDAY and BYMONTHDAY on the event's day of the month,
// and a yearly rule without any day part on the event's day of the month, in
// the event's month unless BYMONTH names months. BYMONTH alone never supplies
// a day: in weekly and monthly rules it only limits.
//
// A BYDAY ordinal counts within the month in monthly rules and in yearly rules
// with BYMONTH, within the year in other yearly rules, and matches nothing in
// daily and weekly rules. A value 0 in any list matches nothing.
class RecurrenceExpansionDayFilter
{
public:
    RecurrenceExpansionDayFilter(const RecurrenceRule &rule, const CalendarDate &eventDay);

    // Appends the day numbers from first through last that pass, ascending.
    void appendMatchingDays(int first, int last, std::vector<int> &days);

private:
    enum class OrdinalScope { None, Month, Year };

    void addDefaults(RecurrenceFrequency frequency, const CalendarDate &eventDay);
    // 0 when the day's week passes BYWEEKNO, else the days to the next that may.
    int daysToNumberedWeek(const RecurrenceExpansionDayCursor &c);
    // 0 when BYMONTHDAY lists the day, else the days to the next it may list.
    int daysToListedMonthDay(const RecurrenceExpansionDayCursor &c) const;
    // BYYEARDAY and BYDAY, on a day BYMONTHDAY lists.
    bool matchesDayParts(const RecurrenceExpansionDayCursor &c) const;
    bool matchesByday(const RecurrenceExpansionDayCursor &c) const;
    bool matchesOrdinal(int ordinal, const RecurrenceExpansionDayCursor &c) const;

    QList<int> m_bymonth;
    QList<int> m_byweeknumber;
    QList<int> m_byyearday;
    QList<int> m_bymonthday;
    QList<RecurrenceByday> m_byday;
    OrdinalScope m_ordinalScope = OrdinalScope::None;
    std::array<bool, 13> m_monthMatches{};
    RecurrenceExpansionWeekNumbers m_weekNumbers;
};
