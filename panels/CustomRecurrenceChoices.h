#pragma once

#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <QList>
#include <QVariantMap>

// What the custom repeat editor shows and edits: the choices read from an
// event's rule (with the event's start filling in what the rule leaves
// open) and turned back into the values dictionary an event's
// setRecurrenceValues() takes. Made afresh for every edit, so nothing of an
// earlier edit carries over.
struct CustomRecurrenceChoices
{
    enum Frequency { Daily, Weekly, Monthly, Yearly };
    enum End { Never, AfterCount, OnDate };
    // Where a yearly rule's numbered day is counted.
    enum YearOffsetStyle { WithinChosenMonths, WithinYear };
    // The yearly target that is a day number, not a week day.
    static constexpr int DayNumberTarget = -1;
    static constexpr int MaximumInterval = 999;
    static constexpr int MaximumCount = 999;

    Frequency frequency = Weekly;
    int interval = 1;
    End end = Never;
    int count = 1;
    CalendarDate until;
    // Week days (0 = Sunday ... 6), days of the month (1-31) and months
    // (1-12) ticked in the editor's grids.
    QList<int> weekDays;
    QList<int> monthDays;
    QList<int> months;
    // Monthly: on the ticked days, or on the n-th week day.
    bool monthByOffset = false;
    int monthOffsetAmount = 1;     // 1 ... 4, or -1 ... -4 counted from the end
    int monthOffsetTargetDay = 1;  // a week day
    // Yearly: also on a numbered day (the n-th week day or day number n).
    bool yearOnNumberedDay = false;
    YearOffsetStyle yearOffsetStyle = WithinChosenMonths;
    int yearOffsetTargetDay = 0;  // a week day or DayNumberTarget
    int yearOffsetAmount = 1;

    // The choices for an event starting at `start` whose rule is `rule`
    // (a rule that does not repeat opens on a weekly one). `today` is the end
    // date offered when the rule has none, never before the start.
    static CustomRecurrenceChoices fromRule(const RecurrenceRule &rule, const CalendarDate &start,
                                            const CalendarDate &today);

    // Plain: a rule the event's own start already says (weekly on the start's
    // week day, monthly on its day, yearly in its month) is written without
    // the list. Exact keeps every list, for comparing with the rule read.
    enum class Lists { Plain, Exact };
    // `base` carries the values that stay (the week start, a null end).
    QVariantMap recurrenceValues(const QVariantMap &base, const CalendarDate &start, Lists lists = Lists::Plain) const;

    // Whether the choices show all of `rule`: false for another frequency,
    // set positions, week numbers, several ordinal days, and any other part
    // saving would drop or change.
    static bool showsWholeRule(const RecurrenceRule &rule, const CalendarDate &start);

    friend bool operator==(const CustomRecurrenceChoices &, const CustomRecurrenceChoices &) = default;
};

// The rule a values dictionary describes (as a stored rule applies it:
// what the dictionary lacks is absent).
RecurrenceRule recurrenceRuleFromValues(const QVariantMap &values);
