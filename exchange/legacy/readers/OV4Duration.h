#pragma once

#include "platform/values/CalendarDate.h"

#include <optional>

// A length of time as the old files keep it: six numbers, years to seconds,
// each a field of its own (1 year 6 months stays 1 year 6 months, not 18
// months). The step of a repeating event.
struct OV4Duration
{
    int years = 0;
    int months = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    bool hasDateFields() const { return years != 0 || months != 0 || days != 0; }
    // The whole days the length covers from 1 January 2001; none when that
    // leaves the supported years.
    std::optional<int> totalDays() const;
    // `date` moved on by the years, months and days (a day the month lacks
    // carries over into the next month); null past the supported years.
    CalendarDate stepFrom(const CalendarDate &date) const;

    friend bool operator==(const OV4Duration &, const OV4Duration &) = default;
};
