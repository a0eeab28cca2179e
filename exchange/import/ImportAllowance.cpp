#include "exchange/import/ImportAllowance.h"

#include "model/Calendar.h"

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

bool ImportAllowance::take(const CalendarDate &start, const RecurrenceRule *rule, qsizetype changed,
                          RecurrenceExpansion::Expanded *expanded)
{
    if (m_cutShort)
        return false;
    qint64 adds = ImportCost::Event * (1 + changed);
    // The occurrences as the model will make them; the expansion stops at a
    // century of days, so one series never outweighs the whole allowance.
    RecurrenceExpansion::Result days;
    if (rule && rule->recurs()) {
        days = RecurrenceExpansion::recurrenceDates(*rule, start, m_first, m_last);
        adds += days.dates ? days.dates->size() : 0;
    }
    if (adds > m_left) {
        m_cutShort = true;
        return false;
    }
    m_left -= adds;
    if (expanded && rule)
        *expanded = {*rule, start, m_first, m_last, std::move(days)};
    return true;
}
