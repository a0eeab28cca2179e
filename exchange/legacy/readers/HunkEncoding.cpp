/*
 * Reads the dates, durations and type codes of old records from a cursor shared with the caller,
 * taking a field's full width before judging it, so that a refused value still leaves the cursor
 * at the next field.
 */
#include "exchange/legacy/readers/HunkEncoding.h"

#include "exchange/legacy/readers/BigEndianCursor.h"
#include "exchange/legacy/readers/MacRomanText.h"

namespace {

// Beyond these a length is damage, not a step of a repeating event.
constexpr int MaximumDurationYears = 3000;

} // namespace

CalendarDate readActualDate(BigEndianCursor &cursor)
{
    const int year = cursor.uint16();
    const int month = cursor.uint8();
    const int day = cursor.uint8();
    const int hour = cursor.uint8();
    const int minute = cursor.uint8();
    const int second = cursor.uint8();
    const int marker = cursor.uint8();
    // One test after the last read covers all eight bytes.
    if (!cursor.ok() || marker != 0 || year == 0)
        return {};
    // The constructor answers null for a field out of range.
    return CalendarDate(year, month, day, hour, minute, second);
}

std::optional<OV4Duration> readDurationDate(BigEndianCursor &cursor)
{
    OV4Duration duration;
    duration.years = cursor.int32();
    duration.months = cursor.int32();
    duration.days = cursor.int32();
    duration.hours = cursor.int32();
    duration.minutes = cursor.int32();
    duration.seconds = cursor.int32();
    // Only the years are bounded: 3000 and -3000 pass, 3001 does not. The other five numbers go
    // out as read, so a caller must cope with huge or negative ones.
    if (!cursor.ok() || duration.years > MaximumDurationYears || duration.years < -MaximumDurationYears)
        return std::nullopt;
    return duration;
}

QString readFourCharType(BigEndianCursor &cursor)
{
    return macRomanText(cursor.bytes(4));
}
