/*
 * Checks the calendar from its making in a document to its dates, names, events and pictures. The
 * fixture sets the user settings that a new calendar reads, holds the clock while the document
 * makes it, and answers its questions through a scripted prompter. Settings and prompter answers
 * therefore have to be in place before newCalendar() is called. Changes are followed through the
 * undo manager, signals and notifications, with EventLoopTurn::finish() closing a turn so that its
 * edits form a step and its updates are sent. The last tests make events through the document and
 * look at what is stored.
 */
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "model/ArchivedAppearance.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/PreferredCalendarSettings.h"
#include "model/MonthName.h"
#include "model/OVDefaults.h"
#include "model/OVManagedObjectContext.h"
#include "platform/archive/Archive.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "platform/text/PageResolution.h"
#include "platform/values/Clock.h"
#include "support/CalendarDatePrinting.h"
#include "support/ScopedDefaultLocale.h"
#include "support/ScopedUserSetting.h"

#include <QDateTime>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Builds the form in which the month names are kept in the settings: a list of maps with the key
// "name", where the position in the list decides which month is meant.
QVariantList nameList(const QStringList &names)
{
    QVariantList list;
    for (const QString &name : names)
        list.append(QVariantMap{{QStringLiteral("name"), name}});
    return list;
}

class CalendarTest : public ::testing::Test
{
protected:
    ~CalendarTest() override { EventLoopTurn::finish(); }

    static UserSettings &settings() { return UserSettings::standard(); }

    // Every setting a test of the calendar may set, put back after it.
    const ScopedUserSetting startMonthSetting{DefaultStartMonth};
    // These members stand before the document and are therefore destroyed after it, so the old
    // values return once the document that read the changed ones is gone.
    const ScopedUserSetting monthCountSetting{DefaultMonthCount};
    const ScopedUserSetting monthNamesSetting{OVMonthNames};
    const ScopedUserSetting weekDayNamesSetting{OVWeekDayNames};
    const ScopedUserSetting importOutsideSetting{OVImportEventsOutsideOfCalendar};
    const ScopedUserSetting noteAppearanceSetting{OVDefaultNoteAppearanceData};

    void setRangeSettings(int startMonth, int monthCount)
    {
        settings().setInteger(startMonth, DefaultStartMonth);
        settings().setInteger(monthCount, DefaultMonthCount);
    }

    // A new untitled document's calendar, made on `today`.
    Calendar *newCalendar(const CalendarDate &today, CalendarDocument &in)
    {
        // The fixed time ends with this function. Later code of a test that depends on the present
        // day needs a clock of its own.
        const ScopedClock clock(today);
        Calendar *calendar = in.makeNewCalendar();
        EventLoopTurn::finish();
        return calendar;
    }
    Calendar *newCalendar(const CalendarDate &today = CalendarDate(2007, 6, 10, 9, 30))
    {
        return newCalendar(today, document);
    }

    CalendarLayout *currentLayout(const Calendar *calendar) const
    {
        return dynamic_cast<CalendarLayout *>(calendar->currentLayout());
    }

    ManagedObject *insertEvent(const QString &entity, const QVariantMap &values)
    {
        // Writes raw values under their keys, without the events' set-up or setters, and does not
        // add the event to the calendar; a test that needs it there calls addEventsObject()
        // itself.
        ManagedObject *event = document.managedObjectContext()->insertNewObject(entity);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            event->setValueForKey(it.value(), it.key());
        return event;
    }

    ScriptedPrompter prompter;
    // Takes effect before the document below is built and ends after it is destroyed, so questions
    // of the document go to the script for its whole life.
    ScopedPrompter scopedPrompter{prompter};
    CalendarDocument document;
};

} // namespace

TEST_F(CalendarTest, NewCalendarSpansTheSetMonthsAndOffersNextYearNearTheEnd)
{
    // The question comes when today falls late in a longer range that is still running. January
    // with 12 months on 20 November asks, and the second answer moves both ends to 2008. January
    // and February on 20 January do not ask, nor does March to May once it is over in August.
    const struct
    {
        const char *name;
        int startMonth, monthCount;
        CalendarDate today;
        std::optional<AlertAnswer> answer;
        CalendarDate start, end;
    } cases[] = {
        {"late in the year, kept", 1, 12, CalendarDate(2007, 11, 20), AlertAnswer::First,
         CalendarDate(2007, 1, 1), CalendarDate(2007, 12, 31, 23, 59, 59)},
        {"late in the year, skipped", 1, 12, CalendarDate(2007, 11, 20), AlertAnswer::Second,
         CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31, 23, 59, 59)},
        {"mid-year", 1, 12, CalendarDate(2007, 6, 10), std::nullopt,
         CalendarDate(2007, 1, 1), CalendarDate(2007, 12, 31, 23, 59, 59)},
        {"two months never ask", 1, 2, CalendarDate(2007, 1, 20), std::nullopt,
         CalendarDate(2007, 1, 1), CalendarDate(2007, 2, 28, 23, 59, 59)},
        {"range already ended", 3, 3, CalendarDate(2007, 8, 15), std::nullopt,
         CalendarDate(2007, 3, 1), CalendarDate(2007, 5, 31, 23, 59, 59)},
        {"spanning the new year", 7, 6, CalendarDate(2007, 11, 5), AlertAnswer::Second,
         CalendarDate(2008, 7, 1), CalendarDate(2008, 12, 31, 23, 59, 59)},
    };
    settings().setObject(nameList({QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                   QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
                                   QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
                                   QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")}),
                         OVMonthNames);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A prompter for the row alone takes the place of the fixture's, so the number of alerts
        // is not carried over from the rows before.
        ScriptedPrompter script;
        const ScopedPrompter scripted(script);
        // Rows without an answer must not raise the question at all; the counts below check this
        // from both sides, by alerts shown and answers left over.
        if (c.answer)
            script.answerAlert(*c.answer);
        setRangeSettings(c.startMonth, c.monthCount);
        CalendarDocument newDocument;
        const Calendar *calendar = newCalendar(c.today, newDocument);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->startDate(), c.start);
        EXPECT_EQ(calendar->endDate(), c.end);
        EXPECT_EQ(script.alerts().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(script.unansweredCount(), 0);
    }
}

TEST_F(CalendarTest, SkipQuestionNamesBothRangesByTheCalendarsMonthNames)
{
    setRangeSettings(1, 12);
    // January gets a name and the other months their numbers, so the texts below can have come
    // from the setting alone and not from a locale.
    QStringList months{QStringLiteral("Jan.")};
    for (int month = 2; month <= 12; ++month)
        months << QString::number(month);
    settings().setObject(nameList(months), OVMonthNames);
    prompter.answerAlert(AlertAnswer::First);
    newCalendar(CalendarDate(2007, 12, 1));
    ASSERT_EQ(prompter.alerts().size(), 1u);
    const AlertRequest &alert = prompter.alerts().front();
    EXPECT_EQ(alert.messageText, QStringLiteral("Start the calendar in Jan. 2007 or in Jan. 2008?"));
    EXPECT_EQ(alert.buttons, QStringList({QStringLiteral("Jan. 2007"), QStringLiteral("Jan. 2008")}));
}

TEST_F(CalendarTest, NewCalendarTakesItsNamesFromTheSettingsAndTheLocale)
{
    {
        // The locale is French while the default names are written to the settings and no longer
        // when the calendar is made, so French names in the calendar must have come through the
        // settings.
        const ScopedDefaultLocale french(QLocale(QLocale::French, QLocale::France));
        RestoreDefaultIntervalNames();
    }
    Calendar *calendar = newCalendar();
    EXPECT_EQ(calendar->monthName(1), QStringLiteral("janvier"));
    EXPECT_EQ(calendar->monthName(12), QStringLiteral("décembre"));
    // Months are counted from 1 and weekdays from 0, Sunday. A number past the end of either, or
    // month 0, gives a null string instead of reading outside the list.
    EXPECT_TRUE(calendar->monthName(0).isNull());
    EXPECT_TRUE(calendar->monthName(13).isNull());
    EXPECT_EQ(calendar->weekDayName(0), QStringLiteral("dimanche"));
    EXPECT_EQ(calendar->weekDayName(6), QStringLiteral("samedi"));
    EXPECT_TRUE(calendar->weekDayName(7).isNull());
    EXPECT_TRUE(prompter.alerts().empty()) << "no grids yet, so no question";

    // A short list (the user removed names) is filled up with the default
    // names, never a calendar with months that have none.
    settings().setObject(nameList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                   QStringLiteral("e")}),
                         OVMonthNames);
    calendar->syncMonthNames();
    EXPECT_EQ(calendar->monthName(5), QStringLiteral("e"));
    // Five names were given, so the fifth month is "e" and the sixth comes from the default list,
    // at position 5. The count of twelve shows that syncing did not add a second set of month
    // names.
    EXPECT_EQ(calendar->monthName(6), intervalNamesOfList(InitDefaultMonthNames(), 12).at(5));
    EXPECT_EQ(calendar->objectsForKey(QStringLiteral("monthNames")).size(), 12);
}

TEST_F(CalendarTest, FirstLayoutIsTitledSizedToThePaperAndShowsToday)
{
    setRangeSettings(1, 12);
    // Letter is 612 by 792 points, and QMarginsF takes left, top, right, bottom. What can be
    // printed on is 572 by 748.
    document.setPrintInfo(PrintInfo(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                QMarginsF(18, 20, 22, 24), QPageLayout::Point)));
    Calendar *calendar = newCalendar(CalendarDate(2007, 6, 10, 9, 30));
    CalendarLayout *layout = currentLayout(calendar);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(calendar->layouts(), QList<ManagedObject *>{layout});
    EXPECT_EQ(layout->title(), QStringLiteral("Monthly"));
    EXPECT_EQ(layout->calendar(), calendar);
    // Setting 1: what the printer can print on, and its margins.
    EXPECT_EQ(layout->width(), 612 - 18 - 22);
    EXPECT_EQ(layout->height(), 792 - 20 - 24);
    EXPECT_EQ(layout->leftMargin(), 18);
    EXPECT_EQ(layout->bottomMargin(), 24);
    EXPECT_EQ(layout->layoutPageCount(), 12);
    EXPECT_EQ(layout->currentPage(), 5);
    EXPECT_EQ(layout->currentPageStartDate(), CalendarDate(2007, 6, 1));
    EXPECT_FALSE(document.undoManager()->canUndo()) << "a new document starts with nothing to undo";
}

TEST_F(CalendarTest, NewLayoutTitleSkipsTheTitlesLayoutsAlreadyHave)
{
    Calendar *calendar = newCalendar();
    // The new calendar already has its first layout, titled Monthly. With 2 and 3 taken as well,
    // although added in another order, the next free title is Monthly 4.
    for (const char *title : {"Monthly 3", "Monthly 2", "Weekly"}) {
        auto *layout = document.managedObjectContext()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
        layout->setTitle(QString::fromLatin1(title));
        calendar->addLayoutsObject(layout);
    }
    // The layout whose title is asked for is not added to the calendar, so its own title does not
    // count among those taken.
    auto *monthly = document.managedObjectContext()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
    EXPECT_EQ(calendar->titleForNewLayout(*monthly), QStringLiteral("Monthly 4"));
    auto *daily = document.managedObjectContext()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
    daily->setLayoutInterval(CalendarLayout::Daily);
    EXPECT_EQ(calendar->titleForNewLayout(*daily), QStringLiteral("Daily"));
}

TEST_F(CalendarTest, MovingOneEndPastTheOtherDragsItAlongAndUndoesInOneStep)
{
    setRangeSettings(1, 12);
    Calendar *calendar = newCalendar();
    const CalendarLayout *layout = currentLayout(calendar);
    UndoManager *undo = document.undoManager();
    int rebuilds = 0;
    QObject::connect(&document, &CalendarDocument::intervalPopUpNeedsRebuild, [&rebuilds] { ++rebuilds; });

    calendar->setStartDate(CalendarDate(2008, 3, 1, 15, 0));
    EventLoopTurn::finish();
    EXPECT_EQ(calendar->startDate(), CalendarDate(2008, 3, 1));
    // From 1 January to 31 December are 11 whole months, so the end moves to 11 months after the
    // new start: 1 March 2008 becomes 1 February 2009. The time of 15:00 is dropped from the
    // start, and the end runs to the last second of its day.
    EXPECT_EQ(calendar->endDate(), CalendarDate(2009, 2, 1, 23, 59, 59));
    EXPECT_EQ(calendar->valueForKey(QStringLiteral("startDateString")), QStringLiteral("20080301"));
    EXPECT_EQ(layout->layoutPageCount(), 12);
    EXPECT_EQ(rebuilds, 1) << "one change, one update";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Start Date"));

    undo->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(calendar->startDate(), CalendarDate(2007, 1, 1));
    EXPECT_EQ(calendar->endDate(), CalendarDate(2007, 12, 31, 23, 59, 59));
    EXPECT_EQ(layout->layoutPageCount(), 12);
    // The dragged end belongs to the same step as the moved start, so one undo empties the
    // history.
    EXPECT_FALSE(undo->canUndo());

    undo->redo();
    EventLoopTurn::finish();
    EXPECT_EQ(calendar->startDate(), CalendarDate(2008, 3, 1));
    EXPECT_EQ(calendar->endDate(), CalendarDate(2009, 2, 1, 23, 59, 59));

    // The end moved before the start takes the start back by the span's whole months.
    calendar->setEndDate(CalendarDate(2008, 1, 15));
    EventLoopTurn::finish();
    // 1 March 2008 to 1 February 2009 is again 11 whole months, and 15 January 2008 less 11 months
    // is 15 February 2007.
    EXPECT_EQ(calendar->startDate(), CalendarDate(2007, 2, 15));
    EXPECT_EQ(calendar->endDate(), CalendarDate(2008, 1, 15, 23, 59, 59));
    // Both end days count: 320 days from 15 February to 31 December 2007 and 15 in January.
    EXPECT_EQ(calendar->dayCount(), 335);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change End Date"));
    undo->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(calendar->startDate(), CalendarDate(2008, 3, 1));
    EXPECT_EQ(calendar->endDate(), CalendarDate(2009, 2, 1, 23, 59, 59));
}

TEST_F(CalendarTest, ValidationWidensToWholeMonthsAndRefusesNonDates)
{
    Calendar *calendar = newCalendar();
    // A start goes back to the first of its month and an end forward to the last day, so 10
    // February 2008 becomes the 29th in a leap year. A missing date passes as it is. Text is
    // refused even when it looks like a date, and the value is left as given.
    const struct
    {
        QString key;
        QVariant given;
        bool accepted;
        QVariant expected;
    } cases[] = {
        {QStringLiteral("startDate"), QVariant::fromValue(CalendarDate(2007, 3, 17, 10)), true,
         QVariant::fromValue(CalendarDate(2007, 3, 1))},
        {QStringLiteral("endDate"), QVariant::fromValue(CalendarDate(2007, 3, 17)), true,
         QVariant::fromValue(CalendarDate(2007, 3, 31))},
        {QStringLiteral("endDate"), QDateTime(QDate(2008, 2, 10), QTime(12, 0)), true,
         QVariant::fromValue(CalendarDate(2008, 2, 29))},
        {QStringLiteral("startDate"), QVariant(), true, QVariant()},
        {QStringLiteral("startDate"), QStringLiteral("20070317"), false, QStringLiteral("20070317")},
    };
    for (const auto &c : cases) {
        QVariant value = c.given;
        EXPECT_EQ(calendar->validateValueForKey(value, c.key), c.accepted) << c.given.toString().toStdString();
        EXPECT_EQ(value, c.expected) << c.given.toString().toStdString();
    }
}

TEST_F(CalendarTest, LooksUpStoredEventsByImportIdentifierAndByTitleOnADay)
{
    Calendar *calendar = newCalendar();
    ManagedObject *lunch = insertEvent(QStringLiteral("CalendarEvent"),
                                       {{QStringLiteral("syncServicesID"), QStringLiteral("abc")},
                                        {QStringLiteral("searchableTitle"), QStringLiteral("Lunch?")},
                                        {QStringLiteral("startDateAndTimeString"), QStringLiteral("200706100000")}});
    insertEvent(QStringLiteral("RecurringEvent"), {{QStringLiteral("syncServicesID"), QStringLiteral("occurrence")}});
    insertEvent(QStringLiteral("CalendarEvent"), {{QStringLiteral("searchableTitle"), QStringLiteral("Dinner")},
                                                  {QStringLiteral("startDateAndTimeString"), QStringLiteral("200706101900")}});

    EXPECT_EQ(calendar->eventWithSyncServicesID(QStringLiteral("abc")), lunch);
    EXPECT_EQ(calendar->eventWithSyncServicesID(QStringLiteral("occurrence")), nullptr) << "stored events only";
    // A missing identifier must not match the events stored without one, such as the dinner above.
    EXPECT_EQ(calendar->eventWithSyncServicesID(QString()), nullptr);

    const CalendarDate day(2007, 6, 10, 14, 0);
    // The case of the letters is ignored and the time of 14:00 does not matter, since the search
    // is for events that begin at the start of that day.
    EXPECT_TRUE(calendar->eventExitsWithTitle(QStringLiteral("lunch?"), day));
    EXPECT_FALSE(calendar->eventExitsWithTitle(QStringLiteral("Lunch!"), day)) << "a title is not a pattern";
    EXPECT_FALSE(calendar->eventExitsWithTitle(QStringLiteral("Lunch?"), day.dateByAddingOneDay()));
    EXPECT_FALSE(calendar->eventExitsWithTitle(QStringLiteral("Dinner"), day)) << "starts later than the day's beginning";
}

TEST_F(CalendarTest, ImportedSpansBelongWhenTheyReachTheRange)
{
    setRangeSettings(1, 12);
    const Calendar *calendar = newCalendar();
    // The range is the whole of 2007, and {} stands for a missing end. A span beginning on 30
    // December 2006 counts because it ends on 1 January 2007, while 31 December 2006 alone does
    // not. A start after the range depends on futureStarts, and the setting for outside events
    // lets 1999 through.
    const struct
    {
        CalendarDate start, end;
        Calendar::FutureStarts futureStarts;
        bool outsideAllowed, usable;
    } cases[] = {
        {CalendarDate(2007, 1, 1, 8), {}, Calendar::FutureStarts::Refused, false, true},
        {CalendarDate(2006, 12, 31), {}, Calendar::FutureStarts::Refused, false, false},
        {CalendarDate(2006, 12, 30), CalendarDate(2007, 1, 1), Calendar::FutureStarts::Refused, false, true},
        {CalendarDate(2008, 1, 1), {}, Calendar::FutureStarts::Refused, false, false},
        {CalendarDate(2008, 1, 1), {}, Calendar::FutureStarts::Allowed, false, true},
        {CalendarDate(1999, 1, 1), {}, Calendar::FutureStarts::Refused, true, true},
    };
    for (const auto &c : cases) {
        settings().setBool(c.outsideAllowed, OVImportEventsOutsideOfCalendar);
        EXPECT_EQ(Calendar::usableStartDate(c.start, c.end, c.futureStarts, *calendar), c.usable)
            << ::testing::PrintToString(c.start) << " " << ::testing::PrintToString(c.end) << " future "
            << (c.futureStarts == Calendar::FutureStarts::Allowed);
    }
}

TEST_F(CalendarTest, RenamingAMonthIsOneNamedUndoStepThatTellsTheLayouts)
{
    settings().setObject(nameList({QStringLiteral("January"), QStringLiteral("February")}), OVMonthNames);
    Calendar *calendar = newCalendar();
    MonthName *february = nullptr;
    // MonthName counts from 0 where monthName() counts from 1, so index 1 is the month asked for
    // as 2 below.
    for (ManagedObject *object : calendar->objectsForKey(QStringLiteral("monthNames")))
        if (auto *name = dynamic_cast<MonthName *>(object); name && name->index() == 1)
            february = name;
    ASSERT_NE(february, nullptr);
    int rebuilds = 0;
    QObject::connect(&document, &CalendarDocument::intervalPopUpNeedsRebuild, [&rebuilds] { ++rebuilds; });

    february->setName(QStringLiteral("Feb."));
    EventLoopTurn::finish();
    EXPECT_EQ(calendar->monthName(2), QStringLiteral("Feb."));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(document.undoManager()->undoActionName(), QStringLiteral("Rename Month"));

    document.undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(calendar->monthName(2), QStringLiteral("February"));
    EXPECT_EQ(rebuilds, 2);
    EXPECT_FALSE(document.undoManager()->canUndo());

    february->setName(QString());
    EXPECT_EQ(february->name(), QStringLiteral("")) << "no name is kept as an empty one";
    // Comparing with an empty literal is also true for a null QString, so this second check is
    // what tells the two apart.
    EXPECT_FALSE(february->name().isNull());
}

TEST_F(CalendarTest, UndoingAnEventInsertionClearsTheSelectionAndPostsOneChange)
{
    Calendar *calendar = newCalendar();
    ManagedObject *event = insertEvent(QStringLiteral("CalendarEvent"), {});
    calendar->addEventsObject(event);
    EventLoopTurn::finish();
    ASSERT_EQ(calendar->internal_calendarEvents(), QList<ManagedObject *>{event});
    calendar->selectEvent(event, SelectionChange::Replace);
    EXPECT_TRUE(calendar->isOnlyEventSelected(event));

    int posted = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        CalendarEventsChangedNotification, nullptr, [&posted](const Notification &) { ++posted; });
    document.undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_TRUE(calendar->allEvents().isEmpty());
    // The event was selected when the undo took it away; a selection kept here would point to a
    // deleted object.
    EXPECT_TRUE(document.selectedEvents().isEmpty());
    EXPECT_EQ(posted, 1);
}

TEST_F(CalendarTest, OldRangesAreConvertedOnceFromTheirArchivedDates)
{
    Calendar *calendar = newCalendar();
    // Clearing the strings brings the calendar to the older form, in which the range is held in
    // archived dates alone.
    calendar->setValueForKey(QVariant(), QStringLiteral("startDateString"));
    calendar->setValueForKey(QVariant(), QStringLiteral("endDateString"));
    // Late in the day a start belongs to the next day; early in the day an end to the day before.
    calendar->setValueForKey(*Archive::encode(QVariant::fromValue(CalendarDate(2006, 12, 31, 23))),
                             QStringLiteral("startDateData"));
    calendar->setValueForKey(*Archive::encode(QVariant::fromValue(CalendarDate(2008, 1, 1, 1))),
                             QStringLiteral("endDateData"));

    EXPECT_TRUE(calendar->fixDateBoundaries504());
    // 23:00 on 31 December 2006 gives 1 January 2007, and 01:00 on 1 January 2008 gives the last
    // second of 31 December 2007.
    EXPECT_EQ(calendar->startDate(), CalendarDate(2007, 1, 1));
    EXPECT_EQ(calendar->endDate(), CalendarDate(2007, 12, 31, 23, 59, 59));
    EXPECT_FALSE(calendar->fixDateBoundaries504()) << "nothing left to convert";

    calendar->setValueForKey(QVariant(), QStringLiteral("startDateString"));
    calendar->setValueForKey(QByteArray("damaged"), QStringLiteral("startDateData"));
    // Data that cannot be decoded still counts as a conversion; the start stays null and no date
    // is made up.
    EXPECT_TRUE(calendar->fixDateBoundaries504());
    EXPECT_TRUE(calendar->startDate().isNull());
}

TEST_F(CalendarTest, PicturesTravelBetweenDocumentsByNameAndDocument)
{
    QImage sun(4, 3, QImage::Format_ARGB32);
    sun.fill(Qt::yellow);
    Calendar *source = newCalendar();
    source->prepareForCalendarImageCopies();
    source->addCalendarImageForCopy(QStringLiteral("Sun"), sun);
    // The name is taken, so this second picture is ignored, and so is the empty one on the next
    // line; the yellow pixel checked after the paste belongs to the first.
    source->addCalendarImageForCopy(QStringLiteral("Sun"), QImage(1, 1, QImage::Format_ARGB32));
    source->addCalendarImageForCopy(QStringLiteral("Empty"), QImage());
    // Taken as a copy before the collecting ends, because completedCalendarImagesCopies() empties
    // the calendar's own collection.
    const QHash<QString, QVariantMap> copied = source->copiedCalendarImages();
    source->completedCalendarImagesCopies();
    ASSERT_EQ(copied.keys(), QStringList{QStringLiteral("Sun")});
    EXPECT_EQ(copied.value(QStringLiteral("Sun")).value(QStringLiteral("documentGuid")), document.guidString());
    EXPECT_TRUE(source->copiedCalendarImages().isEmpty());

    CalendarDocument target;
    Calendar *pasteInto = newCalendar(CalendarDate(2007, 6, 10), target);
    // Occupies the name in the target, which forces the pasted picture of the same name to become
    // "Sun 2".
    target.pictures().addImage(sun, QStringLiteral("Sun"));
    const QString ownName = target.pictures().addImage(sun, QStringLiteral("Moon"));
    pasteInto->pasteCalendarImages(copied.values());
    EXPECT_TRUE(pasteInto->calendarImageNameAfterPaste(QStringLiteral("Sun")).isNull()) << "outside a paste";

    pasteInto->prepareForCalendarImagePaste();
    // Neither map holds picture data. The first names the target document itself, so the picture
    // there is used under its own name; the second comes from another document and cannot be
    // resolved, so it gets no name.
    const QVariantMap own{{QStringLiteral("name"), ownName}, {QStringLiteral("documentGuid"), target.guidString()}};
    const QVariantMap unreadable{{QStringLiteral("name"), QStringLiteral("Cloud")},
                                 {QStringLiteral("documentGuid"), document.guidString()}};
    pasteInto->pasteCalendarImages({copied.value(QStringLiteral("Sun")), own, unreadable});
    EXPECT_EQ(pasteInto->calendarImageNameAfterPaste(QStringLiteral("Sun")), QStringLiteral("Sun 2"));
    EXPECT_EQ(pasteInto->calendarImageNameAfterPaste(ownName), ownName);
    EXPECT_TRUE(pasteInto->calendarImageNameAfterPaste(QStringLiteral("Cloud")).isNull());
    EXPECT_EQ(target.pictures().imageNamed(QStringLiteral("Sun 2")).pixelColor(0, 0), QColor(Qt::yellow));
    pasteInto->completedPasteCalendarImages();
    EXPECT_TRUE(pasteInto->calendarImageNameAfterPaste(QStringLiteral("Sun")).isNull());
}

TEST_F(CalendarTest, DefaultAppearancesComeFromTheDocumentBeforeTheUserSettings)
{
    const auto look = [](const char *name) { return archivedAppearance({{QStringLiteral("look"), QString::fromLatin1(name)}}); };
    Calendar *calendar = newCalendar();
    settings().setObject(look("user"), OVDefaultNoteAppearanceData);
    EXPECT_EQ(calendar->defaultNoteAppearanceData(), look("user"));
    // DocumentOnly must leave the user's setting untouched, while DocumentAndUser further down
    // writes both; the document's look is the one returned when both exist.
    calendar->setDefaultNoteAppearanceData(look("document"), AppearanceDefaultScope::DocumentOnly);
    EXPECT_EQ(calendar->defaultNoteAppearanceData(), look("document"));
    EXPECT_EQ(settings().dataForKey(OVDefaultNoteAppearanceData), look("user"));
    calendar->setDefaultNoteAppearanceData(look("both"), AppearanceDefaultScope::DocumentAndUser);
    EXPECT_EQ(settings().dataForKey(OVDefaultNoteAppearanceData), look("both"));
    EXPECT_TRUE(calendar->defaultPictureAppearanceData().isEmpty());
}

TEST_F(CalendarTest, PictureFilesAreAddedByTheirNameAndOnlyWhenReadable)
{
    Calendar *calendar = newCalendar();
    QTemporaryDir directory;
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setDotsPerMeterX(5906); // 150 dpi
    picture.setDotsPerMeterY(5906);
    const QString path = directory.filePath(QStringLiteral("Beach.png"));
    ASSERT_TRUE(picture.save(path));
    const QString link = directory.filePath(QStringLiteral("link.png"));
    // The link has a name of its own, so getting Beach back shows that the link is resolved before
    // the picture is named.
    ASSERT_TRUE(QFile::link(path, link));
    // Has the extension of a picture without the content: the file is judged by what can be read
    // from it.
    QFile text(directory.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    EXPECT_EQ(calendar->addImageFile(path), QStringLiteral("Beach"));
    EXPECT_EQ(calendar->addImageFile(link), QStringLiteral("Beach")) << "a link leads to the picture already there";
    EXPECT_TRUE(calendar->addImageFile(text.fileName()).isNull());
    EXPECT_TRUE(calendar->addImageFile(directory.path()).isNull());
    // Starts as true so that the false expected below must have been written by imageNamed().
    bool updated = true;
    EXPECT_EQ(calendar->imageNamed(QStringLiteral("Beach"), &updated).size(), QSize(8, 4));
    EXPECT_FALSE(updated);
    EXPECT_TRUE(calendar->imageNamed(QString(), &updated).isNull());
    const QSizeF size = calendar->nativeSizeForImageNamed(QStringLiteral("Beach"));
    // 8 pixels at 150 dpi are 3.84 points. 5906 dots per metre is a rounded figure, hence the
    // tolerance.
    EXPECT_NEAR(size.width(), 8 * 72.0 / 150, 0.01);
    EXPECT_EQ(calendar->nativeSizeForImageNamed(QStringLiteral("Missing")), QSizeF(0, 0));

    // A file that records no resolution reads with Qt's default one; it is
    // placed one pixel to a point, like a picture of 72 dpi.
    QImage unrecorded(12, 6, QImage::Format_ARGB32);
    unrecorded.fill(Qt::blue);
    const QString plainPath = directory.filePath(QStringLiteral("Plain.png"));
    ASSERT_TRUE(unrecorded.save(plainPath));
    EXPECT_EQ(calendar->addImageFile(plainPath), QStringLiteral("Plain"));
    EXPECT_EQ(calendar->nativeSizeForImageNamed(QStringLiteral("Plain")), QSizeF(12, 6));

    // An element's picture records one pixel per point, as 2835 dots per metre.
    setPageResolution(unrecorded);
    const QString pointsPath = directory.filePath(QStringLiteral("Points.png"));
    ASSERT_TRUE(unrecorded.save(pointsPath));
    EXPECT_EQ(calendar->addImageFile(pointsPath), QStringLiteral("Points"));
    // 2835 dots per metre is 72.009 dpi, so plain division would give 11.9985 points; the size has
    // to come out as exactly 12.
    EXPECT_EQ(calendar->nativeSizeForImageNamed(QStringLiteral("Points")), QSizeF(12, 6));
}

TEST_F(CalendarTest, ANewEventAskedToSkipATitleTheDayHasIsNotMade)
{
    Calendar *calendar = newCalendar();
    const CalendarDate day = calendar->startDate().dateByAddingDays(3).beginningOfDay();
    insertEvent(QStringLiteral("CalendarEvent"), {{QStringLiteral("searchableTitle"), QStringLiteral("Picnic")},
                                                  {QStringLiteral("startDateAndTimeString"), day.descriptionNoTimeZone()}});
    EventLoopTurn::finish();
    const qsizetype events = calendar->allEvents().size();

    const NewEventOptions skipping = NewEventOption::AllDay | NewEventOption::SkipWhenTitleExists;
    // The title differs in case and is still found. No event is returned, and the count shows that
    // none was left behind in the calendar.
    EXPECT_EQ(document.newCalendarEventForDate(day, QStringLiteral("picnic"), MoreToCome::Yes, skipping), nullptr);
    EventLoopTurn::finish();
    EXPECT_EQ(calendar->allEvents().size(), events);
    EXPECT_NE(document.newCalendarEventForDate(day.dateByAddingOneDay(), QStringLiteral("Picnic"), MoreToCome::Yes,
                                               skipping),
              nullptr)
        << "another day has none";
}

// An event made for a day is set up on that day, not set up today and moved:
// its dates must be those of the moved event, for either kind, late in the
// day (a timed hour past midnight) and on a day before today.
TEST_F(CalendarTest, NewEventsForADayHaveTheDatesOfAnEventMovedThere)
{
    ASSERT_NE(newCalendar(), nullptr);
    // Half an hour before midnight, so a timed event's hour ends on the next day and the end date
    // has to move with it.
    const CalendarDate now(2007, 6, 10, 23, 30, 45);
    const ScopedClock clock(now);
    const QString startKey = Event::keys().startDateAndTimeString.name();
    const QString endKey = Event::keys().endDateAndTimeString.name();
    for (const NewEventOption kind : {NewEventOption::Timed, NewEventOption::AllDay}) {
        for (const CalendarDate &day : {CalendarDate(2007, 8, 3), CalendarDate(2007, 2, 28)}) {
            SCOPED_TRACE((kind == NewEventOption::Timed ? "timed " : "all-day ") + day.descriptionDateOnly().toStdString());
            // Made today (the page shown), then moved.
            CalendarEvent *moved = document.newCalendarEventForDate({}, QStringLiteral("Moved"), MoreToCome::Yes, kind);
            ASSERT_NE(moved, nullptr);
            moved->setStartDate(day);
            CalendarEvent *made = document.newCalendarEventForDate(day, QStringLiteral("Made"), MoreToCome::Yes, kind);
            ASSERT_NE(made, nullptr);
            EventLoopTurn::finish();
            // The stored strings are compared rather than the dates read from them, so a
            // difference in form would be noticed as well.
            EXPECT_EQ(made->primitiveValueForKey(startKey), moved->primitiveValueForKey(startKey));
            EXPECT_EQ(made->primitiveValueForKey(endKey), moved->primitiveValueForKey(endKey));
            EXPECT_EQ(made->allDay(), kind == NewEventOption::AllDay);
            EXPECT_TRUE(made->startDate().isEqualToIgnoringTime(day));
        }
    }
}

// A new event is titled and then restyled by each look it takes before its
// title is archived once: what is stored is what it shows.
TEST_F(CalendarTest, NewEventsStoreTheTitleTheyShowInTheLookTheyTook)
{
    Calendar *calendar = newCalendar();
    const CalendarDate day = calendar->startDate().dateByAddingDays(3);
    // This event lends its look: it is coloured and centred, and its appearance then becomes the
    // document's default for new events.
    CalendarEvent *model = document.newCalendarEventForDate(day, QStringLiteral("Model"), MoreToCome::Yes, {});
    ASSERT_NE(model, nullptr);
    model->changeColor(Qt::blue);
    model->changeTextAlignmentTo(TextAlignment::Center);
    calendar->setDefaultTimedEventAppearanceData(archivedAppearance(model->defaultAppearanceDictionary()),
                                                 AppearanceDefaultScope::DocumentOnly);
    // Both kinds get the same look because the events below are made with empty options, which do
    // not name a kind.
    calendar->setDefaultAllDayEventAppearanceData(archivedAppearance(model->defaultAppearanceDictionary()),
                                                  AppearanceDefaultScope::DocumentOnly);
    EventLoopTurn::finish();

    const auto storedTitle = [](const CalendarEvent &event) {
        // Data that cannot be decoded gives an empty title, so a failure shows as a mismatch
        // instead of an access to a missing value.
        const std::optional<QVariant> stored = Archive::decode(event.titleAttributedStringData());
        return stored ? stored->value<AttributedString>() : AttributedString();
    };
    // With a null title the event names itself, and that name must be stored as well.
    for (const QString &title : {QStringLiteral("Lunch"), QString()}) {
        SCOPED_TRACE(title.isNull() ? "a new event's name" : title.toStdString());
        CalendarEvent *event = document.newCalendarEventForDate(day, title, MoreToCome::Yes, {});
        ASSERT_NE(event, nullptr);
        EventLoopTurn::finish();
        EXPECT_EQ(storedTitle(*event).string(), event->title());
        // Compares the formatting as well as the letters; a title archived before the look was
        // applied would fail here while passing the line above.
        EXPECT_EQ(storedTitle(*event), event->titleAttributedString());
        EXPECT_EQ(event->color(), QColor(Qt::blue));
        EXPECT_EQ(event->textAlignment(), TextAlignment::Center);
    }
}
