#include "LegacyImportFixture.h"

#include "document/CalendarLayout.h"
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

const RawDate RawMarch3{2004, 3, 3};

// Weekly on Wednesdays from 3 March to 17 March, in a form no rule gives.
GeneratorRecord untranslatableWednesdays()
{
    return {.base = RawMarch3, .start = RawMarch3, .end = {2004, 3, 17},
            .repeats = 0, .constraints = Constraints{.months = int(bits(1, 12)), .weekDays = 1 << 4,
                                                     .dates = bits(1, 31), .weeks = int(bits(1, 5))}};
}

class OV4ImportTest : public LegacyImportFixture
{
protected:
    OV4ImportTest() { document.undoManager()->removeAllActions(); }

    OV4ImportReport import(const QList<Hunk> &hunks, const QString &name = QStringLiteral("Family.ov4"))
    {
        OV4DocumentImport importer(document, pictures.path());
        const OV4ImportReport report = importer.importOV4FileAtPath(write(name, legacy::document(hunks)));
        EventLoopTurn::finish();
        return report;
    }

    // The titles of the events the calendar shows on the day.
    QStringList titlesOn(const CalendarDate &day)
    {
        QStringList titles;
        for (const Event *event : calendar->eventsForDate(day).allDayEvents)
            titles.append(event->title());
        return titles;
    }

    QTemporaryDir pictures;
};

QByteArray smallLegacyPicture()
{
    return Picture(2, QRect(0, 0, 8, 1)).bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\x0F')}, false).data();
}

} // namespace

TEST_F(OV4ImportTest, AnUntranslatableEventGetsCopiesOnItsOtherDays)
{
    const OV4ImportReport report = import({{"Evnt", 1, eventRecord({.text = "Choir", .instances = {{RawMarch3}},
                                                                    .generators = {untranslatableWednesdays()}})}});
    ASSERT_EQ(report.events.size(), 1);
    EXPECT_EQ(report.detachedCopies, 2);
    const auto *event = dynamic_cast<CalendarEvent *>(report.events.constFirst());
    EXPECT_EQ(event->startDate(), CalendarDate(2004, 3, 3));
    EXPECT_TRUE(event->allDay());
    EXPECT_FALSE(event->recurrence() && event->recurrence()->recurs());
    for (const CalendarDate &day : {CalendarDate(2004, 3, 3), CalendarDate(2004, 3, 10), CalendarDate(2004, 3, 17)})
        EXPECT_EQ(titlesOn(day), QStringList{"Choir"}) << qPrintable(day.descriptionDateOnly());
    EXPECT_TRUE(titlesOn(CalendarDate(2004, 3, 24)).isEmpty());
}

// Two daily generators give one copy a day, each of which once catalogued
// the event with every copy made before it.
TEST_F(OV4ImportTest, CopiesOfOneEventAreCataloguedOnce)
{
    std::optional<int> builds;
    for (const int days : {8, 120}) {
        SCOPED_TRACE(days);
        const QDate lastDay = QDate(2004, 3, 3).addDays(days - 1);
        const RawDate last{lastDay.year(), lastDay.month(), lastDay.day()};
        const GeneratorRecord daily{.base = RawMarch3, .interval = {.days = 1}, .start = RawMarch3, .end = last};
        const GeneratorRecord alsoDaily{.base = RawMarch3, .interval = {.days = 2}, .start = RawMarch3, .end = last};
        const OV4ImportReport report = import({{"Evnt", 1, eventRecord({.text = "Walk", .instances = {{RawMarch3}},
                                                                        .generators = {daily, alsoDaily}})}});
        ASSERT_EQ(report.events.size(), 1);
        EXPECT_EQ(report.detachedCopies, days - 1);
        const auto *event = dynamic_cast<CalendarEvent *>(report.events.constFirst());
        if (builds) {
            EXPECT_EQ(event->catalogueBuilds(), *builds);
        }
        builds = event->catalogueBuilds();
    }
}

TEST_F(OV4ImportTest, ATranslatableEventRepeatsByItsRule)
{
    const GeneratorRecord fortnightly{.base = RawMarch3, .interval = {.days = 14}, .start = RawMarch3, .end = {2004, 4, 28}};
    const OV4ImportReport report = import(
        {{"Evnt", 1, eventRecord({.text = "Pay day", .instances = {{RawMarch3}}, .generators = {fortnightly}})}});
    ASSERT_EQ(report.events.size(), 1);
    EXPECT_EQ(report.detachedCopies, 0);
    const auto *event = dynamic_cast<CalendarEvent *>(report.events.constFirst());
    ASSERT_TRUE(event->recurrence());
    EXPECT_EQ(event->recurrence()->frequency(), WeeklyFreq);
    EXPECT_EQ(event->recurrence()->interval(), 2);
    EXPECT_EQ(event->recurrence()->until().beginningOfDay(), CalendarDate(2004, 4, 28));
    for (const CalendarDate &day : {CalendarDate(2004, 3, 17), CalendarDate(2004, 4, 28)})
        EXPECT_EQ(titlesOn(day), QStringList{"Pay day"}) << qPrintable(day.descriptionDateOnly());
    EXPECT_TRUE(titlesOn(CalendarDate(2004, 3, 10)).isEmpty());
    EXPECT_TRUE(titlesOn(CalendarDate(2004, 5, 12)).isEmpty());
}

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
    EXPECT_EQ(report.pictures.keptInOldFormat, QStringList{"Family 2"});
    EXPECT_EQ(QDir(pictures.filePath("Family")).entryList(QDir::Files), QStringList({"Family 1.tiff", "Family 2.pict"}));
    ASSERT_EQ(report.events.size(), 1);
    const auto *event = dynamic_cast<CalendarEvent *>(report.events.constFirst());
    ASSERT_TRUE(event->displayStyle() && event->displayStyle()->calendarImage());
    EXPECT_EQ(event->displayStyle()->calendarImage()->image().size(), QSize(8, 1));

    // A second import of the same file keeps the first one's folder.
    import({{"PICT", 7, smallLegacyPicture()}});
    EXPECT_TRUE(QFileInfo(pictures.filePath("Family 2/Family 1.tiff")).isFile());
}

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
    const auto notesOnPage = [&] { return layout->displayItemsOnPage(layout->currentPage()).size(); };
    const qsizetype itemsWithNote = notesOnPage();
    UndoManager &undo = *document.undoManager();
    EXPECT_EQ(undo.undoActionName(), localizedUndoActionName("ImportEventsActionName"));
    undo.undo();
    EventLoopTurn::finish();
    EXPECT_TRUE(calendar->allEvents().isEmpty());
    EXPECT_TRUE(titlesOn(CalendarDate(2004, 3, 10)).isEmpty());
    EXPECT_EQ(notesOnPage(), itemsWithNote - 1);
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
    OV4DocumentImport cancelling(document, pictures.path(), {}, [](int done, int) { return done < 1; });
    const OV4ImportReport report = cancelling.importOV4FileAtPath(path);
    EventLoopTurn::finish();
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(titlesOn(CalendarDate(2004, 3, 3)), QStringList{"First"});
}

// What one import adds is bounded, the events, the occurrences of their
// rules and the copies of those no rule gives all counted together, each
// copy a whole event: the import is cut short at the first event that does
// not fit, and the events from there on are left out, by number. Daily
// events over the calendar's year, then two events with a copy on each
// other day, then one more.
TEST_F(OV4ImportTest, WhatOneImportAddsIsBoundedCopiesIncluded)
{
    const RawDate first{2004, 1, 1};
    const RawDate last{2004, 12, 31};
    const GeneratorRecord daily{.base = first, .interval = {.days = 1}, .start = first, .end = last};
    const GeneratorRecord everyOtherDay{.base = first, .interval = {.days = 2}, .start = first, .end = last};
    const int repeating = 3;
    // An event with its 365 other days as occurrences, and one with them as
    // copies.
    const qint64 dailyEvent = ImportCost::Event + 365;
    const qint64 copiedEvent = ImportCost::Event * 366;
    QList<Hunk> hunks;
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
    OV4DocumentImport importer(document, pictures.path(), {}, {}, repeating * dailyEvent + copiedEvent);
    const OV4ImportReport report = importer.importOV4FileAtPath(write(QStringLiteral("Family.ov4"), legacy::document(hunks)));
    EventLoopTurn::finish();
    EXPECT_EQ(report.events.size(), repeating + 1);
    EXPECT_EQ(report.detachedCopies, 365);
    EXPECT_EQ(report.leftOutEventNumbers, (QList<int>{repeating + 2, repeating + 3}));
}
