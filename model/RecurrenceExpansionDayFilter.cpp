#include "model/RecurrenceExpansionDayFilter.h"

#include "model/RecurrenceExpansionDayCursor.h"

namespace {

// A value list imposes nothing when empty; a value matches the forward number
// when positive, the number counted from the end when negative, never when 0.
bool matchesValue(const QList<int> &values, int forward, int reversed)
{
    for (int value : values) {
        if (value > 0 ? value == forward : value < 0 && value == reversed)
            return true;
    }
    return false;
}

} // namespace

RecurrenceExpansionDayFilter::RecurrenceExpansionDayFilter(const RecurrenceRule &rule, const CalendarDate &eventDay)
    : m_bymonth(rule.bymonth())
    , m_byweeknumber(rule.byweeknumber())
    , m_byyearday(rule.byyearday())
    , m_bymonthday(rule.bymonthday())
    , m_byday(rule.byday())
    , m_weekNumbers(rule.effectiveWeekStartDay())
{
    const RecurrenceFrequency frequency = rule.frequencyKind();
    addDefaults(frequency, eventDay);
    if (frequency == RecurrenceFrequency::Monthly)
        m_ordinalScope = OrdinalScope::Month;
    else if (frequency == RecurrenceFrequency::Yearly)
        m_ordinalScope = m_bymonth.isEmpty() ? OrdinalScope::Year : OrdinalScope::Month;
    for (int month = 1; month <= 12; ++month)
        m_monthMatches[month] = m_bymonth.isEmpty() || matchesValue(m_bymonth, month, month - 13);
}

void RecurrenceExpansionDayFilter::appendMatchingDays(int first, int last, std::vector<int> &days)
{
    if (first > last)
        return;
    for (RecurrenceExpansionDayCursor c(first); c.dayNumber <= last; c.advance()) {
        // Every day of a month that fails BYMONTH fails, and of a week that
        // fails BYWEEKNO, and every day BYMONTHDAY does not list, so the walk
        // can leave them.
        if (!m_monthMatches[c.month])
            c.moveToLastDayOfMonth();
        else if (const int skipped = daysToNumberedWeek(c); skipped > 0)
            c.skipDays(skipped - 1);
        else if (const int skipped = daysToListedMonthDay(c); skipped > 0)
            c.skipDays(skipped - 1);
        else if (matchesDayParts(c))
            days.push_back(c.dayNumber);
    }
}

void RecurrenceExpansionDayFilter::addDefaults(RecurrenceFrequency frequency, const CalendarDate &eventDay)
{
    switch (frequency) {
    case RecurrenceFrequency::Weekly:
        if (m_byday.isEmpty())
            m_byday = {{eventDay.dayOfWeek(), 0}};
        break;
    case RecurrenceFrequency::Monthly:
        if (m_byday.isEmpty() && m_bymonthday.isEmpty())
            m_bymonthday = {eventDay.dayOfMonth()};
        break;
    case RecurrenceFrequency::Yearly:
        if (m_bymonthday.isEmpty() && m_byweeknumber.isEmpty() && m_byyearday.isEmpty() && m_byday.isEmpty()) {
            if (m_bymonth.isEmpty())
                m_bymonth = {eventDay.monthOfYear()};
            m_bymonthday = {eventDay.dayOfMonth()};
        }
        break;
    case RecurrenceFrequency::Daily:
    case RecurrenceFrequency::Unknown:
        break;
    }
}

int RecurrenceExpansionDayFilter::daysToNumberedWeek(const RecurrenceExpansionDayCursor &c)
{
    return m_byweeknumber.isEmpty() ? 0 : m_weekNumbers.daysToWeekNumbered(m_byweeknumber, c.dayNumber, c.year);
}

int RecurrenceExpansionDayFilter::daysToListedMonthDay(const RecurrenceExpansionDayCursor &c) const
{
    if (m_bymonthday.isEmpty())
        return 0;
    // Past the month's listed days the walk goes on from the next month's first.
    int next = c.daysInMonth + 1;
    for (const int value : m_bymonthday) {
        const int forward = value > 0 ? value : value < 0 ? c.daysInMonth + 1 + value : 0;
        if (forward == c.day)
            return 0;
        if (forward > c.day && forward < next)
            next = forward;
    }
    return next - c.day;
}

bool RecurrenceExpansionDayFilter::matchesDayParts(const RecurrenceExpansionDayCursor &c) const
{
    if (!m_byyearday.isEmpty() && !matchesValue(m_byyearday, c.dayOfYear, c.reversedDayOfYear()))
        return false;
    return m_byday.isEmpty() || matchesByday(c);
}

bool RecurrenceExpansionDayFilter::matchesByday(const RecurrenceExpansionDayCursor &c) const
{
    for (const RecurrenceByday &item : m_byday) {
        if (item.day == c.weekday && matchesOrdinal(item.ordinal, c))
            return true;
    }
    return false;
}

bool RecurrenceExpansionDayFilter::matchesOrdinal(int ordinal, const RecurrenceExpansionDayCursor &c) const
{
    if (ordinal == 0)
        return true;
    switch (m_ordinalScope) {
    case OrdinalScope::Month:
        return ordinal == (ordinal > 0 ? c.weekDayOfMonth() : c.reversedWeekDayOfMonth());
    case OrdinalScope::Year:
        return ordinal == (ordinal > 0 ? c.weekDayOfYear() : c.reversedWeekdayOfYear());
    case OrdinalScope::None:
        break;
    }
    return false;
}
