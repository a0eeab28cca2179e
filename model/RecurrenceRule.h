#pragma once

#include "model/ModelConstants.h"
#include "platform/values/CalendarDate.h"

#include <QList>
#include <QString>

#include <optional>

// One BYDAY item: a weekday (0 = Sunday ... 6 = Saturday) and its ordinal
// in the period: 0 every such weekday, n > 0 the n-th, n < 0 the n-th from
// the last.
struct RecurrenceByday
{
    int day = 0;
    int ordinal = 0;
    friend bool operator==(const RecurrenceByday &, const RecurrenceByday &) = default;
};

// The frequency words as the expansion tells them apart; a word read from
// text may name none of them.
enum class RecurrenceFrequency { Daily, Weekly, Monthly, Yearly, Unknown };

// The values of an iCalendar recurrence rule and its exception dates, as a
// plain value: what a stored series holds, what the expansion reads and what
// the rule text carries. A rule whose frequency is "nofreq" does not repeat.
//
// Unset numbers stay distinguishable from zero (an absent count means no
// limit, a count of 0 means no further occurrences). The number lists are
// kept sorted ascending; exception dates are kept as days (00:00), sorted and
// without repeats.
class RecurrenceRule
{
public:
    QString frequency() const { return m_frequency; }
    // Stores the word lower-cased. A rule that changes its frequency starts
    // over without exception dates; the comparison is with the word as given,
    // so an upper-case word always counts as a change.
    void setFrequency(const QString &frequency);
    bool recurs() const { return m_frequency != NoFreq; }
    RecurrenceFrequency frequencyKind() const { return m_frequencyKind; }

    std::optional<int> interval() const { return m_interval; }
    void setInterval(std::optional<int> interval) { m_interval = interval; }
    // The occurrences in all, the event itself included.
    std::optional<int> count() const { return m_count; }
    void setCount(std::optional<int> count) { m_count = count; }
    // The last day an occurrence may fall on (compared by day).
    CalendarDate until() const { return m_until; }
    void setUntil(const CalendarDate &until) { m_until = until; }
    // First day of a week (0 = Sunday ... 6 = Saturday), for week numbers and
    // for the weeks a weekly rule repeats in.
    std::optional<int> weekstartday() const { return m_weekstartday; }
    void setWeekstartday(std::optional<int> weekstartday) { m_weekstartday = weekstartday; }
    // The week start the rule means: its own when that is a weekday, else
    // Sunday, which stored rules without one have always meant.
    int effectiveWeekStartDay() const;

    QList<RecurrenceByday> byday() const { return m_byday; }
    void setByday(const QList<RecurrenceByday> &byday) { m_byday = byday; }
    QList<int> bymonth() const { return m_bymonth; }
    void setBymonth(const QList<int> &bymonth) { m_bymonth = sorted(bymonth); }
    QList<int> bymonthday() const { return m_bymonthday; }
    void setBymonthday(const QList<int> &bymonthday) { m_bymonthday = sorted(bymonthday); }
    QList<int> byyearday() const { return m_byyearday; }
    void setByyearday(const QList<int> &byyearday) { m_byyearday = sorted(byyearday); }
    QList<int> byweeknumber() const { return m_byweeknumber; }
    void setByweeknumber(const QList<int> &byweeknumber) { m_byweeknumber = sorted(byweeknumber); }
    QList<int> bysetpos() const { return m_bysetpos; }
    void setBysetpos(const QList<int> &bysetpos) { m_bysetpos = sorted(bysetpos); }

    QList<CalendarDate> exceptiondates() const { return m_exceptiondates; }
    void setExceptiondates(const QList<CalendarDate> &dates);
    bool isExceptionDate(const CalendarDate &date) const;
    void addExceptionDate(const CalendarDate &date);
    void removeExceptionDate(const CalendarDate &date);
    // The days of the dates (00:00), sorted, without repeats or null dates.
    static QList<CalendarDate> normalizedExceptionDates(const QList<CalendarDate> &dates);

    // Interval 1, at most one occurrence counted, no end day and no lists:
    // the inspectors show such a rule in their simple form.
    bool isSimpleRecurrence() const;

    friend bool operator==(const RecurrenceRule &, const RecurrenceRule &) = default;

private:
    static QList<int> sorted(QList<int> list);

    QString m_frequency = NoFreq;
    // Told apart once, when the word is set: an expansion asks for it first.
    RecurrenceFrequency m_frequencyKind = RecurrenceFrequency::Unknown;
    std::optional<int> m_interval;
    std::optional<int> m_count;
    CalendarDate m_until;
    std::optional<int> m_weekstartday;
    QList<RecurrenceByday> m_byday;
    QList<int> m_bymonth;
    QList<int> m_bymonthday;
    QList<int> m_byyearday;
    QList<int> m_byweeknumber;
    QList<int> m_bysetpos;
    QList<CalendarDate> m_exceptiondates;
};
