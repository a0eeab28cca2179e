#include "exchange/import/ImportAllowance.h"

#include "model/Calendar.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRule.h"

ImportAllowance::ImportAllowance(const Calendar &calendar, qint64 mostAdded)
    : ImportAllowance(calendar.startDate(), calendar.endDate(), mostAdded)
{
}

ImportAllowance::ImportAllowance(const CalendarDate &first, const CalendarDate &last, qint64 mostAdded)
    : m_first(first)
    , m_last(last)
    , m_mostAdded(mostAdded)
    , m_left(mostAdded)
{
}

bool ImportAllowance::take(const CalendarDate &start, const RecurrenceRule *rule, qsizetype changed)
{
    if (m_cutShort)
        return false;
    qint64 adds = EventWeight * (1 + changed);
    // The occurrences as the model will make them; the expansion stops at a
    // century of days, so one series never outweighs the whole allowance.
    if (rule && rule->recurs())
        adds += RecurrenceExpansion::recurrenceDates(*rule, start, m_first, m_last)
                    .dates.value_or(QList<CalendarDate>())
                    .size();
    if (adds > m_left) {
        m_cutShort = true;
        return false;
    }
    m_left -= adds;
    return true;
}
