#include "model/RecurrenceRule.h"

#include <algorithm>

namespace {

RecurrenceFrequency kindOf(const QString &frequency)
{
    if (frequency == DailyFreq)
        return RecurrenceFrequency::Daily;
    if (frequency == WeeklyFreq)
        return RecurrenceFrequency::Weekly;
    if (frequency == MonthlyFreq)
        return RecurrenceFrequency::Monthly;
    if (frequency == YearlyFreq)
        return RecurrenceFrequency::Yearly;
    return RecurrenceFrequency::Unknown;
}

} // namespace

void RecurrenceRule::setFrequency(const QString &frequency)
{
    const bool changed = frequency != m_frequency;
    m_frequency = frequency.toLower();
    m_frequencyKind = kindOf(m_frequency);
    if (changed)
        m_exceptiondates.clear();
}

int RecurrenceRule::effectiveWeekStartDay() const
{
    const int day = m_weekstartday.value_or(0);
    return day >= 0 && day <= 6 ? day : 0;
}

void RecurrenceRule::setExceptiondates(const QList<CalendarDate> &dates)
{
    m_exceptiondates = normalizedExceptionDates(dates);
}

QList<CalendarDate> RecurrenceRule::normalizedExceptionDates(const QList<CalendarDate> &dates)
{
    QList<CalendarDate> days;
    days.reserve(dates.size());
    for (const CalendarDate &date : dates) {
        if (!date.isNull())
            days.append(date.beginningOfDay());
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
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
    // A rule read without INTERVAL (as other programs write them) repeats
    // every period: the missing interval is 1, though it stays missing.
    return m_interval.value_or(1) == 1 && m_count.value_or(0) <= 1 && m_until.isNull() && m_byday.isEmpty()
        && m_bymonth.isEmpty() && m_bymonthday.isEmpty() && m_byyearday.isEmpty() && m_byweeknumber.isEmpty()
        && m_bysetpos.isEmpty();
}

QList<int> RecurrenceRule::sorted(QList<int> list)
{
    std::sort(list.begin(), list.end());
    return list;
}
