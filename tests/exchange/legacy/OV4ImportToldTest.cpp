#include "LegacyImportFixture.h"

#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportTexts.h"
#include "exchange/legacy/ImportOV4Controller.h"
#include "exchange/legacy/readers/LegacyReadLimits.h"
#include "model/Event.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/LegacyFileWriter.h"
#include "support/ProcessorTime.h"

#include <gtest/gtest.h>

using namespace legacy;
using namespace std::chrono_literals;

namespace {

const RawDate RecordDay{2004, 3, 3};

QByteArray dated(const QByteArray &text)
{
    return eventRecord({.text = text, .instances = {{RecordDay}}});
}

// "Before", the damaged record, "After".
QByteArray between(const QByteArray &damaged)
{
    return document({{"Evnt", 1, dated("Before")}, {"Evnt", 2, damaged}, {"Evnt", 3, dated("After")}});
}

// "Before" and "After" listed around an entry whose data is not in the file.
QByteArray aroundAnEntryOutside(qint64 length)
{
    const QByteArray before = dated("Before");
    const QByteArray after = dated("After");
    const quint32 data = 512 + 12 + 3 * 24;
    return containerWithNodes({{512, leafNode({{"Evnt", 1, data, before.size()},
                                                {"Evnt", 2, data, length},
                                                {"Evnt", 3, data + quint32(before.size()), after.size()}})},
                               {data, before + after}});
}

// "Before", then as many other hunks as make "After" the first past the
// most a document is read for.
QByteArray pastTheMostRead()
{
    QList<Hunk> hunks{{"Evnt", 1, dated("Before")}};
    for (quint32 number = 0; number < MaximumLegacyHunks - 1; ++number)
        hunks.append({"Note", number, "x"});
    hunks.append({"Evnt", 2, dated("After")});
    return document(hunks);
}

// A root listing a leaf with "Before", a child past the end, and a leaf
// with "After".
QByteArray aroundADamagedNode()
{
    const QByteArray before = dated("Before");
    const QByteArray after = dated("After");
    const quint32 data = 1000;
    return containerWithNodes({{512, indexNode({600, 90000, 700})},
                               {600, leafNode({{"Evnt", 1, data, before.size()}})},
                               {700, leafNode({{"Evnt", 2, data + quint32(before.size()), after.size()}})},
                               {data, before + after}});
}

struct ToldCase
{
    const char *name;
    QByteArray document;
    QStringList made;
    // What the alert says of what was left out.
    QString told;
};

const QString DamagedSecond = QStringLiteral("Events whose records are damaged were left out: event 2.");
const QString UnmadeSecond =
    QStringLiteral("Records of a kind this version does not import (duplicated floating texts, or kinds the previous "
                   "version did not write) were left out: event 2.");

class OV4ImportToldTest : public LegacyImportFixture
{
protected:
    QStringList titles() const
    {
        QStringList made;
        for (const ManagedObject *object : calendar->allEvents())
            made.append(static_cast<const Event *>(object)->title());
        made.sort();
        return made;
    }

    QTemporaryDir pictures;
    ScriptedPrompter prompter;
    ScopedPrompter scoped{prompter};
    ImportControllers hub{&document};
    ImportOV4Controller controller{hub};
};

} // namespace

// A record that cannot be read whole is left out, and named: its lengths and
// counts run past its end, or a generator is cut short, or the index points
// outside the file for it. So are the records past the most one import
// reads, and a damaged part of the index, whose events are not known, and
// records of a kind the import does not make. The events around them come
// in.
TEST_F(OV4ImportToldTest, EveryRecordLeftOutIsNamedWithWhy)
{
    const QByteArray constrained = eventRecord(
        {.text = "Cut", .instances = {{RecordDay}},
         .generators = {{.base = RecordDay, .start = RecordDay, .repeats = 1, .constraints = Constraints{.months = 2}}}});
    const QStringList around{"After", "Before"};
    const ToldCase cases[] = {
        {"a text length past the end", between(eventRecord({.text = "Long", .textLength = 0x7FFFFFFF})), around,
         DamagedSecond},
        {"a negative text length", between(eventRecord({.text = "Minus", .textLength = -1})), around, DamagedSecond},
        {"a style length past the end", between(eventRecord({.text = "Styled", .styleLength = 1 << 20})), around,
         DamagedSecond},
        {"a record cut in its fixed part", between(dated("Short").left(60)), around, DamagedSecond},
        {"an instance count past the end", between(eventRecord({.text = "Many", .instanceCount = 65535})), around,
         DamagedSecond},
        {"an instance count of 2^31 - 1",
         between(eventRecord({.text = "Most", .instances = {{RecordDay}}, .instanceCount = 0x7FFFFFFF})), around,
         DamagedSecond},
        {"a negative instance count",
         between(eventRecord({.text = "Minus", .instances = {{RecordDay}}, .instanceCount = -5})), around, DamagedSecond},
        {"a generator count past the end",
         between(eventRecord({.text = "Repeats", .instances = {{RecordDay}}, .generatorCount = 65535})), around,
         DamagedSecond},
        {"a generator cut short", between(constrained.left(constrained.size() - 5)), around, DamagedSecond},
        {"an index entry past the end of the file", aroundAnEntryOutside(0x7FFFFFFF), around, DamagedSecond},
        {"an index entry of a negative length", aroundAnEntryOutside(-1), around, DamagedSecond},
        {"a record past the most one import reads", pastTheMostRead(), {"Before"},
         QStringLiteral("The document lists more than the %1 parts one import reads; the events listed after "
                        "them were left out: event 2.")
             .arg(ImportTexts::number(MaximumLegacyHunks))},
        {"a node of the index past the end", aroundADamagedNode(), around,
         QStringLiteral("Parts of the document's index are damaged: the events listed there could not be found.")},
        // Records of a kind the import does not make, whose kind byte says
        // so or was hit: every kind from 2 up.
        {"a duplicated floating text", between(eventRecord({.kind = 2, .text = "Copy"})), around, UnmadeSecond},
        {"a record of a bad kind", between(eventRecord({.kind = 7, .text = "Bad", .instances = {{RecordDay}}})), around,
         UnmadeSecond},
        {"a record of kind 255", between(eventRecord({.kind = 255, .text = "Hit", .instances = {{RecordDay}}})), around,
         UnmadeSecond},
    };
    for (const ToldCase &test : cases) {
        SCOPED_TRACE(test.name);
        const size_t alertsBefore = prompter.alerts().size();
        prompter.answerAlert(AlertAnswer::First);
        controller.importOV4FileIntoFolder(write(QStringLiteral("Family.ov4"), test.document), pictures.path(),
                                           PicturesElsewhere);
        EventLoopTurn::finish();
        EXPECT_EQ(titles(), test.made);
        ASSERT_EQ(prompter.alerts().size(), alertsBefore + 1);
        EXPECT_EQ(prompter.alerts().back().messageText, QStringLiteral("Not everything in “Family” could be imported."));
        EXPECT_EQ(prompter.alerts().back().informativeText, test.told);
        document.undoManager()->undo();
        EventLoopTurn::finish();
    }
}

// The walks through the days of the events' repeats share one budget for
// the document: a thousand events, each walking the days of a calendar to
// the year 9999 for the 29th of February, no longer walk three million days
// each. Those walked whole repeat on every one of those days; the events
// the budget does not reach come in with the days found, named.
TEST_F(OV4ImportToldTest, TheEventsOfADocumentShareOneWalk)
{
    calendar->setEndDate(CalendarDate(9999, 12, 31));
    const int events = 1000;
    const qint64 daysEach = CalendarDate(9999, 12, 31).dayNumber() - CalendarDate(2004, 1, 1).dayNumber() + 1;
    const int walkedWhole = int(MaximumWalkedSteps / daysEach);
    ASSERT_GT(walkedWhole, 0);
    ASSERT_LT(walkedWhole, events);
    const legacy::Constraints leapDays{.months = 1 << 2, .weekDays = int(legacy::bits(1, 7)), .dates = 1u << 29,
                                       .weeks = int(legacy::bits(1, 5))};
    prompter.answerAlert(AlertAnswer::First);
    const std::chrono::milliseconds before = processorTimeSpent();
    const OV4ImportReport report = controller.importOV4FileIntoFolder(
        write(QStringLiteral("Leap.ov4"), constrainedFrom1904(events, leapDays)), pictures.path(), PicturesElsewhere);
    // Three million days an event took some 25 s.
    EXPECT_LT(processorTimeSpent() - before, 5s);
    ASSERT_EQ(report.events.size(), events);
    // The first cut short walked the first years.
    EXPECT_EQ(calendar->eventsForDate(CalendarDate(2004, 2, 29)).allDayEvents.size(), walkedWhole + 1);
    EXPECT_EQ(calendar->eventsForDate(CalendarDate(9996, 2, 29)).allDayEvents.size(), walkedWhole);
    for (const CalendarDate &day : {CalendarDate(2100, 2, 28), CalendarDate(2100, 3, 1), CalendarDate(9999, 2, 28)})
        EXPECT_TRUE(calendar->eventsForDate(day).allDayEvents.isEmpty()) << qPrintable(day.descriptionDateOnly());
    ASSERT_EQ(report.cutRepeats.size(), events - walkedWhole);
    EXPECT_EQ(report.cutRepeats.first().position, walkedWhole + 1);
    EXPECT_GT(report.cutRepeats.first().copies, 0);
    EXPECT_EQ(report.cutRepeats.last(), (CutSeries{events, 0}));
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_TRUE(prompter.alerts().back().informativeText.startsWith(
        QStringLiteral("Finding every day of some repeating events would take more than one import allows. They came in "
                       "repeating on the days found by then: event %1 (%2 more days), event %3 (0 more days), ")
            .arg(walkedWhole + 1)
            .arg(ImportTexts::number(report.cutRepeats.first().copies))
            .arg(walkedWhole + 2)))
        << prompter.alerts().back().informativeText.toStdString();
}

// Fifty thousand events, each naming a picture of its own, and 49,990
// pictures: all events come in, and those that come without their picture
// are named, whether their picture is missing or could not be saved. Here
// none can be, which keeps the test from writing 49,990 files, and none is
// drawn: only their number matters.
TEST_F(OV4ImportToldTest, FiftyThousandEventsWithPicturesComeInOrAreNamed)
{
    const int events = 50000;
    const int pictureCount = 49990;
    QList<Hunk> hunks;
    const QByteArray picture = "only vector drawing";
    for (quint32 number = 1; number <= quint32(events); ++number)
        hunks.append({"Evnt", number, eventRecord({.id = number, .text = "Event", .pictureID = number,
                                                   .instances = {{RecordDay}}})});
    for (quint32 number = 1; number <= quint32(pictureCount); ++number)
        hunks.append({"PICT", number, picture});
    const QString noFolder = write(QStringLiteral("NotAFolder"), "a file");
    prompter.answerAlert(AlertAnswer::First);
    prompter.answerAlert(AlertAnswer::First);
    const OV4ImportReport report =
        controller.importOV4FileIntoFolder(write(QStringLiteral("Many.ov4"), legacy::document(hunks)), noFolder,
                                           PicturesElsewhere);
    EXPECT_EQ(report.events.size(), events);
    EXPECT_EQ(calendar->allEvents().size(), events);
    EXPECT_EQ(report.pictures.notSaved.size(), pictureCount);
    EXPECT_EQ(report.withoutPictureNumbers.size(), events);
    ASSERT_EQ(prompter.alerts().size(), 2u);
    EXPECT_TRUE(prompter.alerts().at(0).informativeText.endsWith(
        QStringLiteral("Many 19, Many 20 and %1 more.").arg(ImportTexts::number(pictureCount - ImportTexts::NamedItems))))
        << prompter.alerts().at(0).informativeText.toStdString();
    EXPECT_EQ(prompter.alerts().at(1).informativeText,
              QStringLiteral("These events came in without their picture, which could not be read: event 1, 2, 3, 4, "
                             "5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 and %1 more.")
                  .arg(ImportTexts::number(events - ImportTexts::NamedItems)));
}
