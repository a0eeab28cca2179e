/*
 * Performs import and export menu commands through the front window's router and checks what they
 * do to the calendars and to files on disk. Each test launches the shell with one or two packages
 * and queues a file panel's answer in the prompter before performing the command that asks for it.
 * The import tests compare event counts taken before and after, then switch the front hub's
 * importing state by hand to see its commands go off and on again. The export test first imports
 * an event, so that it has a known title to look for in the file written.
 */
#include "ShellFixture.h"

#include "app/DocumentExchange.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/legacy/ImageMover.h"
#include "model/Calendar.h"
#include "support/ScriptedCalendarImportPanels.h"

#include <QFile>

TEST_F(ShellTest, OldFilesAreImportedIntoTheFrontDocumentThroughItsWindowsHub)
{
    launch({packagePath(QStringLiteral("Year")), packagePath(QStringLiteral("Other"))});
    CalendarWindow *front = delegate->documentController().frontmostWindow();
    ASSERT_TRUE(front);
    // Which window is in front is not taken from the order of the list: with two windows open,
    // this picks whichever is not the front one.
    CalendarWindow *other = windows().first() == front ? windows().last() : windows().first();
    const QString text = QDir(folder.path()).filePath(QStringLiteral("Old.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("3/5/08\tConcert\r\n");
    // QFile buffers its writes, so the line must be flushed by closing before the import opens the
    // same path.
    file.close();
    // Counts are compared with these starting values, so the test holds however many events the
    // packages bring.
    const qsizetype frontEvents = front->document().calendar()->allEvents().size();
    const qsizetype otherEvents = other->document().calendar()->allEvents().size();

    prompter.answerOpenPanel(text);
    ASSERT_TRUE(front->router().perform(QStringLiteral("importFromOrvane4EventTextFile:")));
    EXPECT_EQ(front->document().calendar()->allEvents().size(), frontEvents + 1);
    EXPECT_EQ(other->document().calendar()->allEvents().size(), otherEvents);
    // Asserted, not just expected, because the next line takes the first panel, which an empty
    // container does not have.
    ASSERT_EQ(prompter.openPanels().size(), 1u);
    EXPECT_EQ(prompter.openPanels().front().window, front) << "the panel is a sheet of the document's window";

    // While the hub runs an import its commands are off.
    ImportControllers *hub = delegate->documentExchange().frontHub();
    ASSERT_TRUE(hub);
    // No file is read here: the call only puts the hub in its importing state, which lasts until
    // setImporting(false) below.
    ASSERT_TRUE(hub->startImport());
    for (const QString &command : {QStringLiteral("importFromOrvane45:"), QStringLiteral("importFromOrvane4EventTextFile:"),
                                   QStringLiteral("importImagesFromClassicResourceFile:")})
        EXPECT_FALSE(front->router().validate(command).enabled) << command.toStdString();
    hub->setImporting(false);
    EXPECT_TRUE(front->router().validate(QStringLiteral("importFromOrvane45:")).enabled);

    // The picture mover comes on its file list.
    ASSERT_TRUE(front->router().perform(QStringLiteral("copyImages:")));
    ImageMover &mover = ImageMover::sharedImageMover();
    EXPECT_TRUE(mover.isVisible());
    EXPECT_EQ(mover.currentTab(), ImageMover::NormalTab);
    // The mover is a shared instance, so a window left open would outlast this test.
    mover.close();
}

TEST_F(ShellTest, TheImportMenusCommandsReachTheFrontDocumentsHub)
{
    launch({packagePath(QStringLiteral("Year"))});
    CalendarWindow *front = delegate->documentController().frontmostWindow();
    ASSERT_TRUE(front);
    const QString calendarFile = QDir(folder.path()).filePath(QStringLiteral("Trip.ics"));
    QFile file(calendarFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // DTEND is exclusive for all-day events in iCalendar, so 5 to 6 March is a single day, the
    // 5th.
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:trip-1\r\n"
               "DTSTAMP:20080101T000000Z\r\nDTSTART;VALUE=DATE:20080305\r\nDTEND;VALUE=DATE:20080306\r\n"
               "SUMMARY:Trip\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    const qsizetype events = front->document().calendar()->allEvents().size();

    prompter.answerOpenPanelForFiles(QStringList{calendarFile});
    ASSERT_TRUE(front->router().perform(QStringLiteral("importFromiCal:")));
    EXPECT_EQ(front->document().calendar()->allEvents().size(), events + 1);

    // The holiday sheet, answered by a script, adds the holiday ticked.
    ImportControllers *hub = delegate->documentExchange().frontHub();
    ASSERT_TRUE(hub);
    ScriptedCalendarImportPanels sheets;
    hub->setCalendarImportPanels(&sheets);
    sheets.holidaySheet = [](QList<HolidayCategory> &categories, const Calendar &calendar) -> std::optional<qsizetype> {
        for (qsizetype shown = 0; shown < categories.size(); ++shown) {
            if (categories[shown].name() != QStringLiteral("Western Christian Feasts"))
                continue;
            // Every holiday's flag is assigned, which also clears ticks set beforehand. The title
            // alone could match a feast in several years, so the start must lie within the
            // calendar's own dates too.
            for (Holiday &holiday : categories[shown].holidays(calendar))
                holiday.import = holiday.event.title == QStringLiteral("Epiphany") &&
                                 holiday.event.start >= calendar.startDate() && holiday.event.start <= calendar.endDate();
            return shown;
        }
        // Reached only if no category has that name; the sheet then answers without a choice, and
        // the event count below fails.
        return std::nullopt;
    };
    ASSERT_TRUE(front->router().perform(QStringLiteral("importHolidays:")));
    EXPECT_EQ(sheets.holidaySheets, 1);
    // The count was taken before both imports: one event from the iCalendar file and one Epiphany
    // make two.
    EXPECT_EQ(front->document().calendar()->allEvents().size(), events + 2);

    const QStringList commands{QStringLiteral("importEventsFromFile:"), QStringLiteral("importFromiCal:"),
                               QStringLiteral("importBDaysFromAddrBook:"), QStringLiteral("importFromCalendarServer:"),
                               QStringLiteral("importBirthdaysFromServer:"), QStringLiteral("importHolidays:")};
    ASSERT_TRUE(hub->startImport());
    for (const QString &command : commands)
        EXPECT_FALSE(front->router().validate(command).enabled) << command.toStdString();
    hub->setImporting(false);
    // The same list is checked in both states, so a command that is off for some other reason
    // fails here.
    for (const QString &command : commands)
        EXPECT_TRUE(front->router().validate(command).enabled) << command.toStdString();
}

TEST_F(ShellTest, TheExportMenusEventCommandWritesTheFrontDocumentsEventsToTheFileChosen)
{
    launch({packagePath(QStringLiteral("Year"))});
    CalendarWindow *front = delegate->documentController().frontmostWindow();
    ASSERT_TRUE(front);
    const QString text = QDir(folder.path()).filePath(QStringLiteral("Old.txt"));
    QFile old(text);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("3/5/08\tConcert\r\n");
    old.close();
    prompter.answerOpenPanel(text);
    ASSERT_TRUE(front->router().perform(QStringLiteral("importFromOrvane4EventTextFile:")));
    EXPECT_TRUE(front->router().validate(QStringLiteral("exportToHtml:")).enabled);

    const QString exported = QDir(folder.path()).filePath(QStringLiteral("events.txt"));
    prompter.answerSavePanel(exported);
    ASSERT_TRUE(front->router().perform(QStringLiteral("exportEventsToFile:")));
    QFile written(exported);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Only the title is looked for, so the test does not depend on the layout of the exported
    // text.
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(QStringLiteral("Concert")));
}
