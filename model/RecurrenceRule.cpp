#include "model/RecurrenceRule.h"

#include <algorithm>

void RecurrenceRule::setFrequency(const QString &frequency)
{
    const bool changed = frequency != m_frequency;
    m_frequency = frequency.toLower();
    if (changed)
        m_exceptiondates.clear();
}

void RecurrenceRule::setExceptiondates(const QList<CalendarDate> &dates)
{
    m_exceptiondates.clear();
    for (const CalendarDate &date : dates) {
        if (!date.isNull())
            m_exceptiondates.append(date.beginningOfDay());
    }
    std::sort(m_exceptiondates.begin(), m_exceptiondates.end());
    m_exceptiondates.erase(std::unique(m_exceptiondates.begin(), m_exceptiondates.end()), m_exceptiondates.end());
}

bool RecurrenceRule::isExceptionDate(const CalendarDate &date) const
{
    return !date.isNull()
        && std::binary_search(m_exceptiondates.cbegin(), m_exceptiondates.cend(), date.beginningOfDay());
}

void RecurrenceRule::addExceptionDate(const CalendarDate &date)
{
    if (date.isNull() || isExceptionDate(date))
        return;
    const CalendarDate day = date.beginningOfDay();
    m_exceptiondates.insert(std::lower_bound(m_exceptiondates.begin(), m_exceptiondates.end(), day), day);
}

void RecurrenceRule::removeExceptionDate(const CalendarDate &date)
{
    m_exceptiondates.removeOne(date.beginningOfDay());
}

bool RecurrenceRule::isSimpleRecurrence() const
{
    return m_interval.value_or(0) == 1 && m_count.value_or(0) <= 1 && m_until.isNull() && m_byday.isEmpty()
        && m_bymonth.isEmpty() && m_bymonthday.isEmpty() && m_byyearday.isEmpty() && m_byweeknumber.isEmpty()
        && m_bysetpos.isEmpty();
}

QList<int> RecurrenceRule::sorted(QList<int> list)
{
    std::sort(list.begin(), list.end());
    return list;
}
