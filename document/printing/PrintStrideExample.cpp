/*
 * Supplies the wording for a print stride: what the stride counts, and a sample of three printed
 * pages. The layout interval selects a naming function, which is called for steps 0, 1 and 2 to
 * fill one localized format.
 */
#include "document/printing/PrintStrideExample.h"

#include "document/printing/PrintingConstants.h"
#include "model/Calendar.h"
#include "model/CalendarLayoutServices.h"
#include "platform/strings/StringFormat.h"

#include <functional>

QString printStrideDescription(int layoutInterval)
{
    switch (layoutInterval) {
    case CalendarLayoutServices::Monthly:
        return ovString(PrintStrideByMonthsDescription);
    case CalendarLayoutServices::Weekly:
        return ovString(PrintStrideByWeeksDescription);
    case CalendarLayoutServices::Daily:
        return ovString(PrintStrideByDaysDescription);
    default:
        return {};
    }
}

QString buildPrintStrideExampleForStride(const Calendar &calendar, int layoutInterval, int stride)
{
    const CalendarDate start = calendar.startDate();
    // Returns empty text by default, because calling a std::function that holds nothing would
    // throw for an unlisted interval.
    std::function<QString(int step)> name = [](int) { return QString(); };
    if (layoutInterval == CalendarLayoutServices::Monthly) {
        // A January start with stride 3 names January, April and July.
        name = [&](int step) { return calendar.monthName(start.dateByAddingMonths(step * stride).monthOfYear()); };
    } else if (layoutInterval == CalendarLayoutServices::Weekly) {
        name = [&](int step) {
            // Stride 2 moves 14 days a step: from 1 March, the dates are 1, 15 and 29 March.
            const CalendarDate week = start.dateByAddingDays(7 * step * stride);
            return stringWithFormat(ovString(PrintStrideWeekDateFormat),
                                    {calendar.monthName(week.monthOfYear()), week.dayOfMonth()});
        };
    } else if (layoutInterval == CalendarLayoutServices::Daily) {
        name = [&](int step) { return calendar.weekDayName(start.dateByAddingDays(step * stride).dayOfWeek()); };
    }
    return stringWithFormat(ovString(PrintStrideExample), {name(0), name(1), name(2)});
}
