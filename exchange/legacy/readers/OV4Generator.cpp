/*
 * Decodes one repeat generator of an event record and lists the days it gives within a window.
 * read() takes the fields in record order, the masks only when the constraints flag is set.
 * detachedEventDatesFrom() then picks one of two walks: without constraints it steps by Interval
 * from StartOfRange, with them it tests the days of the window one by one against the masks. Both
 * walks take a step from the shared OV4WalkBudget per turn, so a list can end early, which shows
 * in the budget's refusals.
 */
#include "exchange/legacy/readers/OV4Generator.h"

#include "exchange/legacy/readers/BigEndianCursor.h"
#include "exchange/legacy/readers/HunkEncoding.h"
#include "exchange/legacy/readers/OV4WalkBudget.h"

#include <algorithm>

namespace {

// Bits outside 0 to 31 count as unset, which also keeps the shift defined for a 32-bit mask.
bool hasBit(quint32 mask, int bit)
{
    return bit >= 0 && bit < 32 && (mask >> bit & 1u) != 0;
}

constexpr int WeeksOfMonthBits = 5;

// Weeks of the month begin on `weekStartDay`; the first holds the 1st.
int weekOfMonth(int dayOfMonth, int firstDayOffset)
{
    // With an offset of 3, day 4 gives (4 - 1 + 3) / 7 + 1 = 1 and day 5 gives 7 / 7 + 1 = 2.
    return (dayOfMonth - 1 + firstDayOffset) / 7 + 1;
}

bool takesDay(const OV4Generator &generator, const CalendarDate &day)
{
    if (!hasBit(generator.validMonths, day.monthOfYear()) || !hasBit(generator.validWeekDays, day.dayOfWeek() + 1))
        return false;
    const int dayOfMonth = day.dayOfMonth();
    const int daysInMonth = CalendarDate::daysInMonthOfDate(day);
    // Either count may match. The last day is 1 from the end, so day 30 of 31 is looked up as bit
    // 31 - 30 + 1 = 2.
    if (!hasBit(generator.validDates, dayOfMonth) && !hasBit(generator.validFromEnd, daysInMonth - dayOfMonth + 1))
        return false;
    const int firstDayOffset = day.firstDayOfMonth().dayOfWeekWithWeekStartDay(generator.weekStartDay());
    const int week = weekOfMonth(dayOfMonth, firstDayOffset);
    // With 31 days and an offset of 6 the last week is (30 + 6) / 7 + 1 = 6; the 31st is then
    // tested as week 5 forward and week 1 back.
    const int lastWeek = weekOfMonth(daysInMonth, firstDayOffset);
    // A month that touches six weeks has five bits for them: its last week
    // goes with the week before, counting forward, and its first with the
    // week after, counting back, so every day of it stays selectable.
    return hasBit(generator.validWeeks, std::min(week, WeeksOfMonthBits)) ||
           hasBit(generator.validWeeksFromEnd, std::min(lastWeek - week + 1, WeeksOfMonthBits));
}

QList<CalendarDate> steppedDates(const OV4Generator &generator, const CalendarDate &from, const CalendarDate &until,
                                 OV4WalkBudget &budget)
{
    QList<CalendarDate> dates;
    // The steps are counted from the start of the range, so without one there is nothing to list.
    if (generator.StartOfRange.isNull())
        return dates;
    CalendarDate end = until;
    if (!generator.EndOfRange.isNull())
        end = generator.EndOfRange.earlierDateIgnoringTime(until);
    const OV4Duration step = generator.Interval.value_or(OV4Duration());
    CalendarDate date = generator.StartOfRange.beginningOfDay();
    // Steps of whole days land on known days: the walk starts at the last
    // before `from` instead of stepping there from a range that may begin in
    // year 1.
    if (step.years == 0 && step.months == 0 && step.days > 0 && date.isLessThanIgnoringTime(from)) {
        // Integer division keeps the walk in phase and not past `from`: a start 20 days behind
        // with a step of 7 moves on 20 / 7 * 7 = 14 days, to 6 days before `from`.
        const int behind = from.beginningOfDay().dayNumber() - date.dayNumber();
        date = date.dateByAddingDays(behind / step.days * step.days);
    }
    while (!date.isNull() && date.isLessThanOrEqualToIgnoringTime(end) && budget.take()) {
        // Dates before the window still cost a step; steps with months or years have to pass
        // through them to get there.
        if (date.isGreaterThanOrEqualToIgnoringTime(from))
            dates.append(date);
        const CalendarDate next = step.stepFrom(date);
        // A length of nothing, or one that goes back, would never end.
        if (next.isNull() || next.isLessThanOrEqualToIgnoringTime(date))
            break;
        date = next;
    }
    return dates;
}

QList<CalendarDate> constrainedDates(const OV4Generator &generator, const CalendarDate &from,
                                     const CalendarDate &until, OV4WalkBudget &budget)
{
    QList<CalendarDate> dates;
    CalendarDate day = from.beginningOfDay();
    // The later of the two starts wins; a null start of range leaves the window's own.
    if (!generator.StartOfRange.isNull() && generator.StartOfRange.isGreaterThanIgnoringTime(from))
        day = generator.StartOfRange.beginningOfDay();
    // The range's end holds here as it does for the stepped walk and the rule.
    CalendarDate end = until;
    if (!generator.EndOfRange.isNull())
        end = generator.EndOfRange.earlierDateIgnoringTime(until);
    for (; !day.isNull() && day.isLessThanOrEqualToIgnoringTime(end) && budget.take();
         day = day.dateByAddingOneDay()) {
        if (takesDay(generator, day))
            dates.append(day);
    }
    return dates;
}

} // namespace

std::optional<OV4Generator> OV4Generator::read(BigEndianCursor &cursor)
{
    OV4Generator generator;
    generator.BaseDate = readActualDate(cursor);
    generator.Interval = readDurationDate(cursor);
    generator.StartOfRange = readActualDate(cursor);
    generator.EndOfRange = readActualDate(cursor);
    // Both ends are read before this word can discard them, which keeps the cursor on the next
    // field. Without a start, an unconstrained generator gives no days.
    if (cursor.uint16() != 0) {
        generator.StartOfRange = {};
        generator.EndOfRange = {};
    }
    generator.eOccurs = cursor.uint16();
    generator.eRepeats = cursor.uint16();
    generator.uwIteratorIndex = cursor.uint16();
    generator.hasConstraints = cursor.uint8() != 0;
    if (generator.hasConstraints) {
        generator.validMonths = cursor.uint16();
        generator.validWeekDays = cursor.uint16();
        generator.validDates = cursor.uint32();
        generator.validFromEnd = cursor.uint32();
        generator.validWeeks = cursor.uint16();
        generator.validWeeksFromEnd = cursor.uint16();
        generator.validWeeksInclude = cursor.uint8();
    }
    // One check after the last field covers the whole record, so a record cut short is refused
    // rather than returned half filled.
    if (!cursor.ok())
        return std::nullopt;
    return generator;
}

bool OV4Generator::canTranslateRecurrence() const
{
    if (!hasConstraints)
        return true;
    for (const quint32 mask : {quint32(validMonths), quint32(validWeeks), quint32(validWeekDays), validDates,
                               validFromEnd, quint32(validWeeksFromEnd), quint32(validWeeksInclude)}) {
        if (hasBit(mask, 0))
            return false;
    }
    if (eRepeats == CustomRepeat)
        return false;
    if (eRepeats != SpecificMonths)
        return true;
    // A rule for specific months is possible only if the base date's own day and month are among
    // those selected.
    return hasBit(validDates, BaseDate.dayOfMonth()) && hasBit(validMonths, BaseDate.monthOfYear());
}

QList<CalendarDate> OV4Generator::detachedEventDatesFrom(const CalendarDate &from, const CalendarDate &until,
                                                         OV4WalkBudget &budget) const
{
    if (from.isNull() || until.isNull())
        return {};
    return hasConstraints ? constrainedDates(*this, from, until, budget) : steppedDates(*this, from, until, budget);
}

int OV4Generator::weekStartDay() const
{
    // Stored days count from 1, so 1 becomes 0 and 7 becomes 6; a value outside 1 to 7 falls back
    // to 0.
    return validWeeksInclude >= 1 && validWeeksInclude <= 7 ? validWeeksInclude - 1 : 0;
}
