#pragma once

#include "exchange/dates/DateNames.h"
#include "exchange/dates/DatePattern.h"
#include "model/RecurrenceDateFormatter.h"

// The dates inside rule text (UNTIL, the exception dates) of an event text
// file, which follow its all-day pattern: written as days, read as days.
class PatternDateFormatter : public RecurrenceDateFormatter
{
public:
    PatternDateFormatter(const DatePattern &pattern, const DateNames &names, const CalendarDate &today)
        : m_pattern(pattern)
        , m_names(names)
        , m_today(today)
    {
    }

    QString stringFromDate(const CalendarDate &date) const override { return m_pattern.format(date.beginningOfDay()); }
    CalendarDate dateFromString(const QString &text) const override
    {
        return m_pattern.parse(text, m_names, m_today).beginningOfDay();
    }

private:
    const DatePattern &m_pattern;
    const DateNames &m_names;
    CalendarDate m_today;
};
