/*
 * Checks imports of old calendar documents end to end, by what they leave in an open document. A
 * test describes records in memory, has them written to a real file, runs the importer on it and
 * then compares two things: the report the importer returns and what the calendar, its layout and
 * its undo stack now hold. The fixture's document, calendar and undo stack are shared by the
 * imports within one test, so a test that imports repeatedly either undoes in between or counts on
 * what is left. The event loop's turn is finished after an import, undo or redo before the
 * calendar is looked at.
 */
#include "LegacyImportFixture.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "elements/items/DisplayItem.h"
#include "exchange/legacy/OV4DocumentImport.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "model/Recurrence.h"
#include "model/UndoActionNames.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"
#include "support/LegacyFileWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace legacy;

namespace {

// A Wednesday, which the weekday constraints and the weekly cases below depend on.
const RawDate RawMarch3{2004, 3, 3};

// Weekly on Wednesdays from 3 March to 17 March, in a form no rule gives.
GeneratorRecord untranslatableWednesdays()
{
    // Months, dates and weeks have every bit set, so only the weekday narrows the days. Weekday
    // bits count from Sunday as 1, which makes bit 4 Wednesday: between the start and the end that
    // leaves 3, 10 and 17 March.
    return {.base = RawMarch3, .start = RawMarch3, .end = {2004, 3, 17},
            .repeats = 0, .constraints = Constraints{.months = int(bits(1, 12)), .weekDays = 1 << 4,
                                                     .dates = bits(1, 31), .weeks = int(bits(1, 5))}};
}

class OV4ImportTest : public LegacyImportFixture
{
protected:
    // Starts from an empty undo stack, so that canUndo() in a test speaks of the import alone and
    // not of the fixture's own setting up.
    OV4ImportTest() { document.undoManager()->removeAllActions(); }

    // The file's name matters beyond the disk: picture folders and picture files are named after
    // it, so the default gives "Family/Family 1.tiff".
    OV4ImportReport import(const QList<Hunk> &hunks, const QString &name = QStringLiteral("Family.ov4"))
    {
        return importWritten(legacy::document(hunks), name);
    }

    // Takes the bytes of a whole document, for tests that do not build it from hunks. The report
    // points to objects made in the document, so its events and notes are of use only until the
    // import is undone.
    OV4ImportReport importWritten(const QByteArray &written, const QString &name)
    {
        OV4DocumentImport importer(document, pictures.path());
        const OV4ImportReport report = importer.importOV4FileAtPath(write(name, written));
        // The turn ends before the report is handed back, so callers see the document as it stands
        // once the turn's remaining work is done.
        EventLoopTurn::finish();
        return report;
    }

    // The document saved to a package of its own and opened again, as the
    // user's next session opens it.
    std::unique_ptr<CalendarDocument> savedAndOpened()
    {
        // The counter gives each save a path of its own (Saved1, Saved2), so that a later save in
        // the same test does not land on a package already there.
        const QString path = pictures.filePath(QStringLiteral("Saved%1.orvane").arg(++m_saves));
        // A value here is a failure to save; an empty result is success.
        EXPECT_FALSE(DocumentPackage::saveAs(document, path).has_value());
        DocumentOpenResult opened = DocumentLifecycle::open(path);
        EventLoopTurn::finish();
        // The caller owns the opened document and must keep it for as long as it uses its
        // calendar. It can be null when opening fails, so callers check it first. The move is
        // spelled out because a member of a local is not moved by return on its own.
        return std::move(opened.document);
    }

    // The titles of the events the calendar shows on the day.
    QStringList titlesOn(const CalendarDate &day)
    {
        QStringList titles;
        // Only all-day events are listed, so an event wrongly brought in with a time of day would
        // be missing here. An event shown twice gives its title twice and fails a comparison with
        // a list of one.
        for (const Event *event : calendar->eventsForDate(day).allDayEvents)
            titles.append(event->title());
        return titles;
    }

    // Holds the picture folders the imports make and also the packages savedAndOpened() writes;
    // all of it is deleted with the test.
    QTemporaryDir pictures;

private:
    int m_saves = 0;
};

// One row of eight pixels at one bit each, so a single byte is the whole bitmap. The 8 by 1 size
// is what the picture test looks for on the event.
QByteArray smallLegacyPicture()
{
    return Picture(2, QRect(0, 0, 8, 1)).bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\x0F')}, false).data();
}

} // namespace

// The Wednesdays of a generator no rule of its own gives: the event repeats
// on them all the same, as a series, and on no other day.
TEST_F(OV4ImportTest, AnUntranslatableEventRepeatsOnItsOtherDays)
{
    const OV4ImportReport report = import({{"Evnt", 1, eventRecord({.text = "Choir", .instances = {{RawMarch3}},
                                                                    .generators = {untranslatableWednesdays()}})}});
    ASSERT_EQ(report.events.size(), 1);
    const auto *event = dynamic_cast<CalendarEvent *>(report.events.constFirst());
    EXPECT_EQ(event->startDate(), CalendarDate(2004, 3, 3));
    EXPECT_TRUE(event->allDay());
    EXPECT_TRUE(event->recurrence() && event->recurrence()->recurs());
    // No day is kept as an event detached from the series.
    EXPECT_TRUE(event->internal_detachedEvents().isEmpty());
    for (const CalendarDate &day : {CalendarDate(2004, 3, 3), CalendarDate(2004, 3, 10), CalendarDate(2004, 3, 17)})
        EXPECT_EQ(titlesOn(day), QStringList{"Choir"}) << qPrintable(day.descriptionDateOnly());
    // The next Wednesday after the generator's end on 17 March.
    EXPECT_TRUE(titlesOn(CalendarDate(2004, 3, 24)).isEmpty());
}

// Events of two generators, which no single rule of theirs gives: each
// repeats as one series on the days either generator gives, in the
// calendar and its saved and opened copy, each day made as a series'
// occurrences are, not copied.
TEST_F(OV4ImportTest, TwoGeneratorsRepeatAsOneSeriesOnTheirDays)
{
    // The cases differ in how the two generators' days meet. In the first, the second generator
    // adds no day of its own. Steps 2 and 3 give 3, 5, 6, 7 and 9 March but not 4 or 8. The third
    // gives Wednesdays and Fridays. In the last, the fortnight starts 78 days in, off the five-day
    // days, and first meets them on 1 July, 120 days in.
    const struct
    {
        const char *name;
        int firstStep;
        int secondStep;
        RawDate secondStart;
    } cases[] = {
        {"daily and every other day", 1, 2, RawMarch3},
        {"every second and every third day", 2, 3, RawMarch3},
        {"weekly from two days", 7, 7, {2004, 3, 5}},
        {"every five days and a fortnight, begun later", 5, 14, {2004, 5, 20}},
    };
    const CalendarDate first(2004, 3, 3);
    const CalendarDate last(2004, 9, 30);
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const RawDate end{2004, 9, 30};
        const GeneratorRecord one{.base = RawMarch3, .interval = {.days = test.firstStep}, .start = RawMarch3, .end = end};
        const GeneratorRecord other{.base = test.secondStart, .interval = {.days = test.secondStep},
                                    .start = test.secondStart, .end = end};
        const OV4ImportReport report = import({{"Evnt", 1, eventRecord({.text = "Walk", .instances = {{RawMarch3}},
                                                                        .generators = {one, other}})}});
        ASSERT_EQ(report.events.size(), 1);
        const auto *event = dynamic_cast<CalendarEvent *>(report.events.constFirst());
        EXPECT_TRUE(event->recurrence() && event->recurrence()->recurs());
        EXPECT_TRUE(event->internal_detachedEvents().isEmpty());
        const CalendarDate secondFirst(test.secondStart.year, test.secondStart.month, test.secondStart.day);
        // Works out the days independently of the importer. The checks for zero or more are needed
        // because a negative multiple also leaves no remainder: 6 May is 14 days before 20 May and
        // would otherwise count as a day of the fortnight.
        const auto expected = [&](const CalendarDate &day) {
            const int fromFirst = day.dayNumber() - first.dayNumber();
            const int fromSecond = day.dayNumber() - secondFirst.dayNumber();
            return (fromFirst >= 0 && fromFirst % test.firstStep == 0) ||
                   (fromSecond >= 0 && fromSecond % test.secondStep == 0);
        };
        for (const bool reopened : {false, true}) {
            SCOPED_TRACE(reopened ? "saved and opened" : "as made");
            // Declared outside the branch so that the opened document outlives the loop over its
            // calendar, which is only borrowed through the plain pointer.
            std::unique_ptr<CalendarDocument> opened;
            Calendar *shown = calendar;
            if (reopened) {
                opened = savedAndOpened();
                ASSERT_TRUE(opened);
                shown = opened->calendar();
            }
            // Runs three days past either end, from 29 February to 3 October, to catch days
            // outside the series. The count must be exactly 1 on a day both generators give, so
            // such a day may not show the event twice.
            for (CalendarDate day = first.dateByAddingDays(-3); day <= last.dateByAddingDays(3); day = day.dateByAddingOneDay())
                EXPECT_EQ(shown->eventsForDate(day).allDayEvents.size(), expected(day) && day <= last ? 1 : 0)
                    << qPrintable(day.descriptionDateOnly());
        }
        // Empties the calendar for the next case, whose counts of 0 and 1 would otherwise include
        // this case's event.
        document.undoManager()->undo();
        EventLoopTurn::finish();
    }
}

// The old document of a thousand events repeating from 1904 by a generator
// of every constraint bit, which once took each event a walk from 1904 and
// a stored copy for each day: each comes in as one series on every day of
// the calendar, its days made as a series' occurrences are, in one step
// that Undo takes back whole.
TEST_F(OV4ImportTest, EventsOfEveryConstraintBitRepeatOnEveryDay)
{
    const int events = 1000;
    const OV4ImportReport report = importWritten(constrainedFrom1904(events, EveryConstraintBit), QStringLiteral("Every bit.ov4"));
    ASSERT_EQ(report.events.size(), events);
    // Neither the limit on walking through days nor the one on what an import adds may be reached
    // by a document of this size.
    EXPECT_TRUE(report.cutRepeats.isEmpty());
    EXPECT_TRUE(report.leftOutEventNumbers.isEmpty());
    for (ManagedObject *made : report.events) {
        const auto *event = dynamic_cast<CalendarEvent *>(made);
        ASSERT_TRUE(event && event->recurrence() && event->recurrence()->recurs());
        // The series begins on the first day of 2004, not at the generator's start in 1904.
        EXPECT_EQ(event->startDate(), CalendarDate(2004, 1, 1));
        EXPECT_TRUE(event->internal_detachedEvents().isEmpty());
    }
    // An assertion, so that a failure stops at the first wrong day instead of being told for each
    // day of the year.
    for (CalendarDate day(2004, 1, 1); day <= CalendarDate(2004, 12, 31); day = day.dateByAddingOneDay())
        ASSERT_EQ(calendar->eventsForDate(day).allDayEvents.size(), events) << qPrintable(day.descriptionDateOnly());
    document.undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_TRUE(calendar->allEvents().isEmpty());
}

// Fourteen days become a weekly rule with an interval of 2, giving 3, 17 and 31 March and 14 and
// 28 April. The end is itself a day of the series, so it must still show; 10 March falls in the
// week between and 12 May is the first day after the end.
TEST_F(OV4ImportTest, ATranslatableEventRepeatsByItsRule)
{
    const GeneratorRecord fortnightly{.base = RawMarch3, .interval = {.days = 14}, .start = RawMarch3, .end = {2004, 4, 28}};
    const OV4ImportReport report = import(
        {{"Evnt", 1, eventRecord({.text = "Pay day", .instances = {{RawMarch3}}, .generators = {fortnightly}})}});
    ASSERT_EQ(report.events.size(), 1);
    const auto *event = dynamic_cast<CalendarEvent *>(report.events.constFirst());
    ASSERT_TRUE(event->recurrence());
    EXPECT_EQ(event->recurrence()->frequency(), WeeklyFreq);
    EXPECT_TRUE(event->recurrence()->exceptiondates().isEmpty());
    EXPECT_EQ(event->recurrence()->interval(), 2);
    // Only the day is compared, whatever time of day the rule's end carries.
    EXPECT_EQ(event->recurrence()->until().beginningOfDay(), CalendarDate(2004, 4, 28));
    for (const CalendarDate &day : {CalendarDate(2004, 3, 17), CalendarDate(2004, 4, 28)})
        EXPECT_EQ(titlesOn(day), QStringList{"Pay day"}) << qPrintable(day.descriptionDateOnly());
    EXPECT_TRUE(titlesOn(CalendarDate(2004, 3, 10)).isEmpty());
    EXPECT_TRUE(titlesOn(CalendarDate(2004, 5, 12)).isEmpty());
}

// Each record meets a different outcome: the one from 2001 is only counted as outside, the undated
// one is named as failed, and the empty text and the record of kind 2 appear in none of the lists
// checked here.
TEST_F(OV4ImportTest, EventsWithoutADateOrOutsideTheCalendarAreNotMade)
{
    // Each names a picture the file does not have: only the one made is
    // told of as coming without it.
    const OV4ImportReport report = import({
        {"Evnt", 1, eventRecord({.text = "Too early", .pictureID = 9, .instances = {{{2001, 5, 5}}}})},
        {"Evnt", 2, eventRecord({.text = "Undated", .pictureID = 9, .instances = {{NoDate}}})},
        {"Evnt", 3, eventRecord({.text = "", .instances = {{RawMarch3}}})},
        {"Evnt", 4, eventRecord({.text = "Kept", .pictureID = 9, .instances = {{RawMarch3}}})},
        {"Evnt", 5, eventRecord({.kind = 2, .text = "Duplicated text", .pictureID = 9, .instances = {{RawMarch3}}})},
    });
    EXPECT_EQ(report.withoutPictureNumbers, QList<int>{4});
    EXPECT_EQ(report.failedTitles, QStringList{"Undated"});
    EXPECT_EQ(report.failedEventNumbers, QList<int>{2});
    EXPECT_EQ(report.outside, 1);
    EXPECT_EQ(report.events.size(), 1);
    EXPECT_EQ(calendar->allEvents().size(), 1);
    EXPECT_EQ(titlesOn(CalendarDate(2004, 3, 3)), QStringList{"Kept"});
}

// The date in 1990 would put an event outside the calendar; for a record of kind 1 it is ignored,
// so nothing is counted as outside. The note lands on the current page with its picture as
// background, and is left selected.
TEST_F(OV4ImportTest, FloatingTextBecomesANoteWhateverItsDate)
{
    const OV4ImportReport report = import({
        {"PICT", 5, smallLegacyPicture()},
        {"Evnt", 1, eventRecord({.kind = 1, .text = "Happy holidays", .pictureID = 5, .instances = {{{1990, 1, 1}}}})},
    });
    EXPECT_TRUE(report.events.isEmpty());
    EXPECT_EQ(report.outside, 0);
    ASSERT_EQ(report.notes.size(), 1);
    DisplayItem *note = report.notes.constFirst();
    EXPECT_EQ(note->titleAttributedString().string(), "Happy holidays");
    ASSERT_TRUE(note->backgroundImage());
    EXPECT_FALSE(note->backgroundImage()->image().isNull());
    const auto *layout = dynamic_cast<CalendarLayout *>(calendar->currentLayout());
    EXPECT_TRUE(layout->displayItemsOnPage(layout->currentPage()).contains(note));
    EXPECT_EQ(document.selectedDisplayItems(), QList<DisplayItem *>{note});
}

TEST_F(OV4ImportTest, PicturesGoIntoTheirOwnFolderAndToTheirEvents)
{
    const OV4ImportReport report = import({
        {"PICT", 0, smallLegacyPicture()},
        {"PICT", 7, smallLegacyPicture()},
        {"PICT", 8, "only vector drawing"},
        {"Evnt", 1, eventRecord({.text = "Party", .pictureID = 7, .instances = {{RawMarch3}}})},
    });
    EXPECT_EQ(report.pictures.saved, 2);
    // Files are numbered from 1 in order, not by their hunk's number: neither 7 nor 8 appears in a
    // name. Bytes that give no bitmap are still saved, as they are, with the .pict ending.
    EXPECT_EQ(report.pictures.keptInOldFormat, QStringList{"Family 2"});
    EXPECT_EQ(QDir(pictures.filePath("Family")).entryList(QDir::Files), QStringList({"Family 1.tiff", "Family 2.pict"}));
    ASSERT_EQ(report.events.size(), 1);
    const auto *event = dynamic_cast<CalendarEvent *>(report.events.constFirst());
    ASSERT_TRUE(event->displayStyle() && event->displayStyle()->calendarImage());
    EXPECT_EQ(event->displayStyle()->calendarImage()->image().size(), QSize(8, 1));

    // A second import of the same file keeps the first one's folder.
    import({{"PICT", 7, smallLegacyPicture()}});
    // Only the folder gets a new number; the file inside is still named after the imported
    // document.
    EXPECT_TRUE(QFileInfo(pictures.filePath("Family 2/Family 1.tiff")).isFile());
}

// A series, a single event and a note together, so that one undo has to cover events and display
// items alike.
TEST_F(OV4ImportTest, OneFileIsOneNamedUndoStep)
{
    const OV4ImportReport report = import({
        {"Evnt", 1, eventRecord({.text = "Choir", .instances = {{RawMarch3}}, .generators = {untranslatableWednesdays()}})},
        {"Evnt", 2, eventRecord({.text = "Dentist", .instances = {{{2004, 5, 4}}}})},
        {"Evnt", 3, eventRecord({.kind = 1, .text = "A note"})},
    });
    ASSERT_EQ(report.events.size(), 2);
    ASSERT_EQ(report.notes.size(), 1);
    const qsizetype allEvents = calendar->allEvents().size();
    const auto *layout = dynamic_cast<CalendarLayout *>(calendar->currentLayout());
    // Counts every display item on the page, not just notes, which is why the checks compare with
    // the earlier count rather than with 0 and 1.
    const auto notesOnPage = [&] { return layout->displayItemsOnPage(layout->currentPage()).size(); };
    const qsizetype itemsWithNote = notesOnPage();
    UndoManager &undo = *document.undoManager();
    EXPECT_EQ(undo.undoActionName(), localizedUndoActionName("ImportEventsActionName"));
    undo.undo();
    EventLoopTurn::finish();
    EXPECT_TRUE(calendar->allEvents().isEmpty());
    EXPECT_TRUE(titlesOn(CalendarDate(2004, 3, 10)).isEmpty());
    EXPECT_EQ(notesOnPage(), itemsWithNote - 1);
    // Nothing is left after one undo, which shows the import made a single step. This holds only
    // because the fixture's constructor emptied the stack.
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EventLoopTurn::finish();
    EXPECT_EQ(calendar->allEvents().size(), allEvents);
    EXPECT_EQ(titlesOn(CalendarDate(2004, 3, 10)), QStringList{"Choir"});
    EXPECT_EQ(notesOnPage(), itemsWithNote);
}

TEST_F(OV4ImportTest, UnreadableFilesChangeNothingAndCancelKeepsWhatWasMade)
{
    OV4DocumentImport importer(document, pictures.path());
    EXPECT_FALSE(importer.importOV4FileAtPath(write("Broken.ov4", "short")).opened);
    EXPECT_FALSE(document.undoManager()->canUndo());

    const QString path = write("Two.ov4", legacy::document({
        {"Evnt", 1, eventRecord({.text = "First", .instances = {{RawMarch3}}})},
        {"Evnt", 2, eventRecord({.text = "Second", .instances = {{RawMarch3}}})},
    }));
    // Returning false from the progress callback cancels. It is false once one event is done, so
    // the first is made and the second is not.
    OV4DocumentImport cancelling(document, pictures.path(), {}, [](int done, int) { return done < 1; });
    const OV4ImportReport report = cancelling.importOV4FileAtPath(path);
    EventLoopTurn::finish();
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(titlesOn(CalendarDate(2004, 3, 3)), QStringList{"First"});
}

// What one import adds is bounded, the events and the occurrences of their
// series counted together, those of events no single generator gives too:
// the import is cut short at the first event that does not fit, and the
// events from there on are left out, by number. Daily events over the
// calendar's year, then two events of two generators each repeating on
// every day, then one more.
TEST_F(OV4ImportTest, WhatOneImportAddsIsBoundedOccurrencesIncluded)
{
    const RawDate first{2004, 1, 1};
    const RawDate last{2004, 12, 31};
    const GeneratorRecord daily{.base = first, .interval = {.days = 1}, .start = first, .end = last};
    const GeneratorRecord everyOtherDay{.base = first, .interval = {.days = 2}, .start = first, .end = last};
    const int repeating = 3;
    // An event with its 365 other days as occurrences.
    const qint64 dailyEvent = ImportCost::Event + 365;
    QList<Hunk> hunks;
    // The hunk's number and the record's id both count from 1 in the order added, so the numbers
    // expected in the report are simply positions in the list.
    const auto add = [&hunks, &first](const QList<GeneratorRecord> &generators) {
        const auto number = quint32(hunks.size() + 1);
        hunks.append({"Evnt", number, eventRecord({.id = number, .text = "Walk", .instances = {{first}},
                                                    .generators = generators})});
    };
    for (int event = 0; event < repeating; ++event)
        add({daily});
    add({daily, everyOtherDay});
    add({daily, everyOtherDay});
    add({});
    // The bound holds four full daily series and one bare event more. The three daily events and
    // the first of two generators use up the four, since days both generators give cost once. The
    // fifth needs 365 more than is left and ends the import. The sixth, without repeats, would fit
    // what remains, but is left out as well because it comes later.
    OV4DocumentImport importer(document, pictures.path(), {}, {}, (repeating + 1) * dailyEvent + ImportCost::Event);
    const OV4ImportReport report = importer.importOV4FileAtPath(write(QStringLiteral("Family.ov4"), legacy::document(hunks)));
    EventLoopTurn::finish();
    EXPECT_EQ(report.events.size(), repeating + 1);
    // Looks at the last day of the year, so that a series cut short to fit the bound would be
    // noticed.
    EXPECT_EQ(calendar->eventsForDate(CalendarDate(2004, 12, 31)).allDayEvents.size(), repeating + 1);
    EXPECT_EQ(report.leftOutEventNumbers, (QList<int>{repeating + 2, repeating + 3}));
}
