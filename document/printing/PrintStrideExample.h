#pragma once

#include <QString>

class Calendar;

// The page setup panel's words on the print stride of a layout with
// interval `layoutInterval` (0 monthly, 1 weekly, 2 daily): what the stride
// counts, and an example of three printed pages `stride` apart from the
// calendar's start: month names, the dates of weeks, or week-day names.
// Another interval gives no names.
QString printStrideDescription(int layoutInterval);
QString buildPrintStrideExampleForStride(const Calendar &calendar, int layoutInterval, int stride);
