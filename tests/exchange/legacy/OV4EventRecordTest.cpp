/*
 * Writes event records from plain structures, reads them back and compares the fields. The date
 * and duration tests drive the big-endian cursor directly, since later fields depend on how far
 * each read moves it. The record tests go through OV4Event::read and then ask the event for what
 * it derives: its own date, the end of its repeats and whether a rule can stand for them. The last
 * test joins events with pictures in a container and checks the dictionaries made for diagnosis.
 */
#include "exchange/legacy/readers/BigEndianCursor.h"
#include "exchange/legacy/readers/HunkEncoding.h"
#include "exchange/legacy/readers/OV4Descriptions.h"
#include "exchange/legacy/readers/OV4Event.h"
#include "exchange/legacy/readers/OV4File.h"
#include "support/LegacyFileWriter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace legacy;

namespace {

// Reports an unreadable record as a failure and goes on with an empty event, so the caller's own
// checks still run.
OV4Event readEvent(const EventRecord &record)
{
    const std::optional<OV4Event> event = OV4Event::read(eventRecord(record));
    EXPECT_TRUE(event);
    return event.value_or(OV4Event());
}

// Base date and start of range are the same day here, and leaving out the end gives a range that
// stays open.
GeneratorRecord everyWeekFrom(const RawDate &start, const RawDate &end = NoDate)
{
    return {.base = start, .interval = {.days = 7}, .start = start, .end = end};
}

} // namespace

TEST(OV4Dates, ActualDatesOutOfRangeReadAsNone)
{
    // A date with a field out of range becomes null as a whole; nothing is clamped or carried
    // over. 29 February is valid in 2004 but not in 2003, year 0 is refused, and so is a value
    // other than zero in the seventh field.
    const struct
    {
        RawDate raw;
        CalendarDate expected;
    } cases[] = {
        {{2004, 3, 3, 9, 30, 15}, CalendarDate(2004, 3, 3, 9, 30, 15)},
        {{2004, 2, 29}, CalendarDate(2004, 2, 29)},
        {{2004, 13, 1}, {}},
        {{2004, 1, 40}, {}},
        {{2004, 1, 1, 25}, {}},
        {{2003, 2, 29}, {}},
        {{0, 1, 1}, {}},
        {{2004, 1, 1, 0, 0, 0, 1}, {}},
    };
    for (const auto &test : cases) {
        Bytes bytes;
        putDate(bytes, test.raw);
        BigEndianCursor cursor(bytes.data());
        EXPECT_EQ(readActualDate(cursor), test.expected) << test.raw.year << "-" << test.raw.month << "-" << test.raw.day;
        // All eight bytes are consumed even for a refused date, or the fields after it in a record
        // would be read from the wrong place.
        EXPECT_EQ(cursor.position(), 8);
    }
    // One byte less than a date needs: the result is null, not a date made from part of the bytes.
    const QByteArray tooShort(7, '\x01');
    BigEndianCursor shortCursor(tooShort);
    EXPECT_TRUE(readActualDate(shortCursor).isNull());
}

TEST(OV4Dates, DurationsKeepTheirFieldsAndRefuseAbsurdYears)
{
    // A duration can be kept and still have no total in days, as with -3000 years or the largest
    // 32-bit number of days, while 3001 years is refused outright. The expected 546 for one year
    // and six months equals 365 + 181, a common year and the January to June of another; 34 for
    // one month and three days equals 31 + 3.
    const struct
    {
        RawDuration raw;
        std::optional<OV4Duration> expected;
        std::optional<int> totalDays;
    } cases[] = {
        {{.days = 14}, OV4Duration{.days = 14}, 14},
        {{.years = 1, .months = 6}, OV4Duration{.years = 1, .months = 6}, 546},
        {{.months = 1, .days = 3}, OV4Duration{.months = 1, .days = 3}, 34},
        {{.years = -3000}, OV4Duration{.years = -3000}, std::nullopt},
        {{.years = 3001}, std::nullopt, std::nullopt},
        {{.years = qint64(1) << 31}, std::nullopt, std::nullopt},
        {{.days = std::numeric_limits<qint32>::max()}, OV4Duration{.days = std::numeric_limits<qint32>::max()}, std::nullopt},
    };
    for (const auto &test : cases) {
        Bytes bytes;
        putDuration(bytes, test.raw);
        BigEndianCursor cursor(bytes.data());
        const std::optional<OV4Duration> duration = readDurationDate(cursor);
        EXPECT_EQ(duration, test.expected) << test.raw.years << " " << test.raw.months << " " << test.raw.days;
        // A refused duration also moves the cursor by its full 24 bytes, which keeps the following
        // fields in step.
        EXPECT_EQ(cursor.position(), 24);
        if (duration) {
            EXPECT_EQ(duration->totalDays(), test.totalDays);
        }
    }
}

TEST(OV4EventRecord, ReadsInstancesBeforeGenerators)
{
    // The record holds two instances and one generator with values that all differ from the
    // defaults checked elsewhere, so reading the two lists in the other order would show up below.
    GeneratorRecord generator = everyWeekFrom({2004, 3, 3}, {2004, 6, 30});
    generator.occurs = 5;
    generator.repeats = 1;
    // In these masks bit n stands for the value n, counted from 1: weekday bit 4 is Wednesday,
    // with Sunday as 1. The start of the week is a plain number, where 2 is Monday.
    generator.constraints = Constraints{.months = int(bits(1, 12)), .weekDays = 1 << 4, .dates = bits(1, 31),
                                        .weeks = int(bits(1, 5)), .weekStart = 2};
    const OV4Event event = readEvent({.kind = 0,
                                      .id = 77,
                                      .text = "Caf\x8e",
                                      .pictureID = 9,
                                      .instances = {{{2004, 3, 3}, 0}, {{2004, 3, 10}, 1}},
                                      .generators = {generator}});
    EXPECT_EQ(event.lEventID, 77u);
    // Byte 0x8e is é in Mac OS Roman, the encoding of the text in the record.
    EXPECT_EQ(event.eventText, QString::fromUtf8("Café"));
    EXPECT_EQ(event.pictureID, 9u);
    EXPECT_EQ(event.positionTop, 10);
    EXPECT_EQ(event.positionRight, 40);
    ASSERT_EQ(event.instances.size(), 2);
    EXPECT_EQ(event.instances.at(1).theDate, CalendarDate(2004, 3, 10));
    EXPECT_EQ(event.instances.at(1).fStatus, OV4Instance::Iterated);
    ASSERT_EQ(event.iterators.size(), 1);
    const OV4Generator &read = event.iterators.constFirst();
    EXPECT_EQ(read.BaseDate, CalendarDate(2004, 3, 3));
    EXPECT_EQ(read.Interval, OV4Duration{.days = 7});
    EXPECT_EQ(read.StartOfRange, CalendarDate(2004, 3, 3));
    EXPECT_EQ(read.EndOfRange, CalendarDate(2004, 6, 30));
    EXPECT_EQ(read.eOccurs, 5);
    EXPECT_EQ(read.eRepeats, 1);
    EXPECT_TRUE(read.hasConstraints);
    EXPECT_EQ(read.validWeekDays, 1 << 4);
    EXPECT_EQ(read.validDates, bits(1, 31));
    EXPECT_EQ(read.validWeeksInclude, 2);
}

TEST(OV4EventRecord, DropsTheRangeWhenTheRecordSaysSo)
{
    GeneratorRecord generator = everyWeekFrom({2004, 3, 3}, {2004, 6, 30});
    // The dates of the range are still set in the generator, so the null dates below come from
    // this flag alone.
    generator.noRange = true;
    const OV4Event event = readEvent({.generators = {generator}});
    EXPECT_TRUE(event.iterators.constFirst().StartOfRange.isNull());
    EXPECT_TRUE(event.iterators.constFirst().EndOfRange.isNull());
}

TEST(OV4EventRecord, TakesItsDateFromInstancesThenGenerators)
{
    // A single instance gives the date even when it is deleted. With several, the first of status
    // 0 that has a date is taken: 1 March is deleted, the next has no date, so 5 March wins over 7
    // March. If none qualifies, the generator's base date is used, and without that the event has
    // no date.
    const struct
    {
        const char *name;
        EventRecord record;
        CalendarDate date;
    } cases[] = {
        {"a single deleted instance", {.instances = {{{2004, 3, 3}, 2}}}, CalendarDate(2004, 3, 3)},
        {"the first normal instance with a date",
         {.instances = {{{2004, 3, 1}, 2}, {NoDate, 0}, {{2004, 3, 5}, 0}, {{2004, 3, 7}, 0}}},
         CalendarDate(2004, 3, 5)},
        {"a generator's base date", {.instances = {{{2004, 3, 1}, 1}, {{2004, 3, 2}, 2}}, .generators = {everyWeekFrom({2004, 4, 4})}},
         CalendarDate(2004, 4, 4)},
        {"none", {.generators = {everyWeekFrom(NoDate)}}, {}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(readEvent(test.record).eventDate(), test.date);
    }
}

TEST(OV4EventRecord, RepeatsEndWithTheLatestRange)
{
    // The latest end wins whatever the order of the generators, and one open range outweighs every
    // dated one: the end is then the last day of the maximum year, not null. Null is left for an
    // event without generators. Two generators are enough to make the repeats untranslatable.
    const struct
    {
        const char *name;
        QList<GeneratorRecord> generators;
        CalendarDate end;
        bool translatable;
    } cases[] = {
        {"no generators", {}, {}, true},
        {"one range", {everyWeekFrom({2004, 1, 7}, {2004, 3, 3})}, CalendarDate(2004, 3, 3), true},
        {"the later of two", {everyWeekFrom({2004, 1, 7}, {2004, 5, 3}), everyWeekFrom({2004, 1, 7}, {2004, 3, 3})},
         CalendarDate(2004, 5, 3), false},
        {"one without an end",
         {everyWeekFrom({2004, 1, 7}, {2004, 3, 3}), everyWeekFrom({2004, 1, 7})},
         CalendarDate::lastDayOfYear(CalendarDate::MaximumYear), false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const OV4Event event = readEvent({.generators = test.generators});
        EXPECT_EQ(event.eventRecurrenceEndDate(), test.end);
        EXPECT_EQ(event.canTranslateRecurrence(), test.translatable);
    }
}

TEST(OV4EventRecord, DescribesItselfForDiagnosis)
{
    GeneratorRecord generator = everyWeekFrom({2004, 3, 3});
    generator.occurs = 9;
    generator.repeats = 2;
    // Mostly the lowest and highest bits in use are set, so a list that starts or stops one bit
    // off loses a name. Date 31 is the top bit of a 32-bit mask, hence the unsigned shift.
    generator.constraints = Constraints{.months = (1 << 1) | (1 << 12), .weekDays = (1 << 1) | (1 << 7),
                                        .dates = (1u << 1) | (1u << 31), .weeks = 1 << 5, .weekStart = 2};
    const QByteArray picture =
        Picture(2, QRect(0, 0, 8, 2)).bitmap(QRect(0, 0, 8, 2), {QByteArray(1, '\0'), QByteArray(1, '\0')}, false).data();
    const QByteArray event = eventRecord({.kind = 7,
                                          .id = 12,
                                          .text = "Dentist",
                                          .pictureID = 4,
                                          .instances = {{{2004, 3, 3}, 0}, {{2004, 3, 10}, 3}, {NoDate, 9}},
                                          .generators = {generator}});
    // The event names picture 4 and the container holds a PICT hunk with that ID; the description
    // is expected to contain the decoded image itself.
    const OV4File file = OV4File::fromHunkFile(*OV4HunkFile::fromContents(document({{"Evnt", 1, event}, {"PICT", 4, picture}})));
    const QVariantList descriptions = file.eventDictionaryArray();
    ASSERT_EQ(descriptions.size(), 1);
    const QVariantMap description = descriptions.constFirst().toMap();

    // Codes without a name read as "Bad" and the entry stays in the dictionary: kind 7 here,
    // instance state 9 and occurrence 9 further down.
    EXPECT_EQ(description.value("EventKind"), "Bad");
    EXPECT_EQ(description.value("EventID").toUInt(), 12u);
    EXPECT_EQ(description.value("EventText"), "Dentist");
    EXPECT_EQ(description.value("Position").toMap().value("Bottom").toInt(), 30);
    EXPECT_EQ(description.value("Picture").value<QImage>().size(), QSize(8, 2));

    const QVariantList instances = description.value("Instances").toList();
    ASSERT_EQ(instances.size(), 3);
    // Year, month, day, hour and minute run together without separators.
    EXPECT_EQ(instances.at(0).toMap().value("InstanceDate"), "200403030000");
    EXPECT_EQ(instances.at(1).toMap().value("InstanceState"), "Deleted");
    // An instance without a date has no such key at all, so a reader of the dictionary has to test
    // for the key first.
    EXPECT_FALSE(instances.at(2).toMap().contains("InstanceDate"));
    EXPECT_EQ(instances.at(2).toMap().value("InstanceState"), "Bad");

    const QVariantMap iterator = description.value("Iterators").toList().constFirst().toMap();
    EXPECT_EQ(iterator.value("Occruance"), "Bad");
    EXPECT_EQ(iterator.value("Repeat"), "Montly");
    EXPECT_FALSE(iterator.contains("EndOfRange"));
    EXPECT_EQ(iterator.value("Interval").toMap().value("Days").toInt(), 7);
    const QVariantMap constraints = iterator.value("Constraints").toMap();
    EXPECT_EQ(constraints.value("MonthsAllowed").toStringList(), QStringList({"Jan", "Dec"}));
    EXPECT_EQ(constraints.value("WeekDaysAllowed").toStringList(), QStringList({"Sun", "Sat"}));
    EXPECT_EQ(constraints.value("DatesAllowed").toList(), QVariantList({1, 31}));
    EXPECT_EQ(constraints.value("WeeksAllowed").toList(), QVariantList({5}));
    EXPECT_EQ(constraints.value("StartingDayForWeeks"), "Mon");
    // Masks that were left empty are omitted, not listed as empty lists.
    EXPECT_FALSE(constraints.contains("DatesAllowedFromEnd"));
    EXPECT_FALSE(constraints.contains("WeeksAllowedFromEnd"));
}
