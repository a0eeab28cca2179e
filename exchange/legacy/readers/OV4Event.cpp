/*
 * Reads an event record from its bytes and answers questions about its dates. Reading goes in one
 * pass over a single cursor: fixed fields and two counts first, then as many instances and
 * generators as the counts say, and a failure anywhere gives up the whole record. The date
 * questions then weigh the two lists against each other: instances are single dated entries,
 * generators are rules that yield days. Walking those rules costs steps, which come from a budget
 * the caller passes in.
 */
#include "exchange/legacy/readers/OV4Event.h"

#include "exchange/legacy/readers/BigEndianCursor.h"
#include "exchange/legacy/readers/HunkEncoding.h"
#include "exchange/legacy/readers/MacRomanText.h"
#include "exchange/legacy/readers/OV4WalkBudget.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr qsizetype SkippedBytes = 42;

// How many records of at least `recordSize` bytes the bytes left can hold,
// so a count from the file never reserves more than the file has.
qsizetype recordsThatFit(qint32 count, qsizetype recordSize, const BigEndianCursor &cursor)
{
    if (count <= 0)
        return 0;
    // With 100 bytes left and records of 20 bytes, a count of a million makes room for 5.
    return std::min<qsizetype>(count, cursor.bytesLeft() / recordSize);
}

// False when the records run past the end.
template<class Record>
bool readRecords(BigEndianCursor &cursor, qint32 count, qsizetype minimumSize, QList<Record> &records)
{
    records.reserve(recordsThatFit(count, minimumSize, cursor));
    // The loop runs to the file's count, not to the room reserved, so a count too large fails at
    // the first record that cannot be read and does not pass as a shorter list. A count of 0
    // succeeds with an empty list.
    for (qint32 i = 0; i < count; ++i) {
        std::optional<Record> record = Record::read(cursor);
        if (!record)
            return false;
        records.append(*record);
    }
    return true;
}

} // namespace

std::optional<OV4Event> OV4Event::read(QByteArrayView data)
{
    BigEndianCursor cursor(data);
    OV4Event event;
    event.eKind = cursor.uint8();
    event.lEventID = cursor.uint32();
    event.uwNextIteratorIndex = cursor.uint16();
    // The counts stand well before the records they count, so they are kept until the fixed part
    // is done.
    const qint32 instanceCount = cursor.int32();
    const qint32 generatorCount = cursor.int32();
    event.eventText = macRomanText(cursor.handle());
    event.styleHandle = cursor.handle().toByteArray();
    event.pictureID = cursor.uint32();
    event.justification = cursor.uint16();
    cursor.skip(SkippedBytes);
    // A duration with years out of range is left as none and does not fail the record; running out
    // of bytes does, through the test of the cursor below.
    event.theDate = readDurationDate(cursor);
    event.positionTop = cursor.uint16();
    event.positionLeft = cursor.uint16();
    event.positionBottom = cursor.uint16();
    event.positionRight = cursor.uint16();
    // The order matters: the counts mean something only if the cursor is still good, and the
    // instances must be read before the generators, which follow them in the bytes.
    if (!cursor.ok() || instanceCount < 0 || generatorCount < 0
        || !readRecords(cursor, instanceCount, OV4Instance::RecordSize, event.instances)
        || !readRecords(cursor, generatorCount, OV4Generator::RecordSize, event.iterators))
        return std::nullopt;
    return event;
}

CalendarDate OV4Event::eventDate() const
{
    // A lone instance decides whatever its status, and even when its date is null; the generators
    // are not asked then.
    if (instances.size() == 1)
        return instances.constFirst().theDate;
    for (const OV4Instance &instance : instances) {
        if (instance.fStatus == OV4Instance::Normal && !instance.theDate.isNull())
            return instance.theDate;
    }
    for (const OV4Generator &generator : iterators) {
        if (!generator.BaseDate.isNull())
            return generator.BaseDate;
    }
    return {};
}

CalendarDate OV4Event::eventRecurrenceEndDate() const
{
    CalendarDate latest;
    for (const OV4Generator &generator : iterators) {
        // One generator without an end makes the whole event open-ended, whatever the others say.
        if (generator.EndOfRange.isNull())
            return CalendarDate::lastDayOfYear(CalendarDate::MaximumYear);
        latest = latest.isNull() ? generator.EndOfRange : latest.laterDateIgnoringTime(generator.EndOfRange);
    }
    return latest;
}

bool OV4Event::canTranslateRecurrence() const
{
    if (iterators.isEmpty())
        return true;
    return iterators.size() == 1 && iterators.constFirst().canTranslateRecurrence();
}

QList<CalendarDate> OV4Event::detachedEventDatesFrom(const CalendarDate &from, const CalendarDate &until,
                                                     OV4WalkBudget &budget) const
{
    // Holds the days already spoken for, first by instances and then by dates given out, so two
    // generators that meet on a day yield it once. Instances of other statuses leave their day
    // free. The set compares whole dates, so an instance's time of day is cut off before it goes
    // in.
    QSet<CalendarDate> taken;
    for (const OV4Instance &instance : instances) {
        if (instance.fStatus == OV4Instance::Normal || instance.fStatus == OV4Instance::DeletedToo)
            taken.insert(instance.theDate.beginningOfDay());
    }
    QList<CalendarDate> dates;
    for (const OV4Generator &generator : iterators) {
        // The generators draw on the same budget in turn, so an early one that walks far leaves
        // fewer steps for those after it.
        for (const CalendarDate &date : generator.detachedEventDatesFrom(from, until, budget)) {
            if (!taken.contains(date)) {
                taken.insert(date);
                dates.append(date);
            }
        }
    }
    // The dates were gathered generator by generator, so they are in order only after this.
    std::sort(dates.begin(), dates.end());
    return dates;
}
