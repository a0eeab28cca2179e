#pragma once

#include "exchange/legacy/readers/OV4Duration.h"
#include "platform/values/CalendarDate.h"

#include <QList>

#include <optional>

class BigEndianCursor;
class OV4WalkBudget;

// One repeat generator of an old event record: 57 bytes, 74 with
// constraints. Bit n of a mask selects value n (bit 0 is never a value).
struct OV4Generator
{
    static constexpr qsizetype RecordSize = 57;
    static constexpr qsizetype ConstrainedRecordSize = 74;
    enum Repeats {
        CustomRepeat = 0,
        Weekly = 1,
        Monthly = 2,
        SpecificMonths = 3,
    };

    CalendarDate BaseDate;
    // None when the record holds no usable length.
    std::optional<OV4Duration> Interval;
    CalendarDate StartOfRange;
    CalendarDate EndOfRange;
    int eOccurs = 0;
    int eRepeats = 0;
    int uwIteratorIndex = 0;
    bool hasConstraints = false;
    quint16 validMonths = 0;
    quint16 validWeekDays = 0;
    quint32 validDates = 0;
    quint32 validFromEnd = 0;
    quint16 validWeeks = 0;
    quint16 validWeeksFromEnd = 0;
    quint8 validWeeksInclude = 0;

    // None when the bytes run out.
    static std::optional<OV4Generator> read(BigEndianCursor &cursor);

    // Whether the old program's repetition has a rule of the current model
    // (OV4GeneratorTranslation makes it).
    bool canTranslateRecurrence() const;
    // The days, at 00:00 and ascending, that the generator gives from `from`
    // to `until` (compared by day), as far as the steps `budget` gives reach.
    QList<CalendarDate> detachedEventDatesFrom(const CalendarDate &from, const CalendarDate &until,
                                               OV4WalkBudget &budget) const;
    // The week that starts the weeks of `validWeeks`, 0 = Sunday.
    int weekStartDay() const;
};
