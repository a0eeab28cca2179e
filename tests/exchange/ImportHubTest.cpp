/*
 * Checks how the import and export hubs pass a cancel or button press to whichever exchange is
 * running, keep a second import out, and reset the status panel between imports. The first tests
 * put fake importers or exporters into a hub without a document, so only the choice between them
 * is seen. Those on the exchange fixture run the real import command with scripted file panels.
 * BusyPrompter issues commands in the middle of an import, to show that the running one is not
 * disturbed.
 */
#include "ExchangeFixture.h"

#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/LogCapture.h"

namespace {

// An importer of another source, as far as the hub sees it.
class FakeImporter : public ImportSequence
{
public:
    // The tests set inSequence directly and read the counter, so the fake never ends its sequence
    // by itself when cancelled.
    bool isInImportSequence() const override { return inSequence; }
    void importCancel() override { ++cancels; }

    bool inSequence = false;
    int cancels = 0;
};

// The same for exporters.
class FakeExporter : public ExportSequence
{
public:
    bool isInExportingSequence() const override { return inSequence; }
    void exportOkCancel() override { ++presses; }

    bool inSequence = false;
    int presses = 0;
};

// A script whose progress panels also run `duringWork` each time the work
// looks at them, as a user's commands reach the program while the panel
// lets events through.
class BusyPrompter : public ScriptedPrompter
{
public:
    std::unique_ptr<ProgressPanel> beginProgress(const ProgressRequest &request) override
    {
        class Panel : public ProgressPanel
        {
        public:
            // Holds the prompter's function by reference, not a copy: the prompter must outlive
            // the panel, and a function set after the panel opens still takes effect.
            Panel(std::unique_ptr<ProgressPanel> panel, std::function<void()> &duringWork)
                : m_panel(std::move(panel)), m_duringWork(duringWork) {}
            void setMessage(const QString &message) override { m_panel->setMessage(message); }
            void setValue(double value) override { m_panel->setValue(value); }
            // The work calls this to look at the panel, which makes it the moment when a user's
            // command could arrive. The function runs first, then the scripted answer is given; an
            // empty function is skipped, since calling it would throw.
            bool isCancelled() override
            {
                if (m_duringWork)
                    m_duringWork();
                return m_panel->isCancelled();
            }

        private:
            std::unique_ptr<ProgressPanel> m_panel;
            std::function<void()> &m_duringWork;
        };
        // The base class still makes the real scripted panel, so requests are recorded and cancels
        // counted as in any other script.
        return std::make_unique<Panel>(ScriptedPrompter::beginProgress(request), duringWork);
    }

    std::function<void()> duringWork;
};

using ExchangeHubTest = ExchangeFixture;

} // namespace

TEST(ImportHub, CancelGoesToTheFirstImporterInSequenceInTheFixedOrder)
{
    ImportControllers hub(nullptr);
    FakeImporter eventFile, calendar, birthdays, previous;
    hub.setImporter(ImportControllers::Importer::EventFile, &eventFile);
    hub.setImporter(ImportControllers::Importer::SystemCalendar, &calendar);
    hub.setImporter(ImportControllers::Importer::AddressBook, &birthdays);
    hub.setImporter(ImportControllers::Importer::PreviousVersion, &previous);

    hub.importCancel();
    EXPECT_EQ(eventFile.cancels + calendar.cancels + birthdays.cancels + previous.cancels, 0) << "none in sequence";

    // Two are in sequence at once. The address book comes before the previous version, so it alone
    // gets the cancel.
    previous.inSequence = birthdays.inSequence = true;
    hub.importCancel();
    EXPECT_EQ(birthdays.cancels, 1);
    EXPECT_EQ(previous.cancels, 0);

    // The event file comes first of all, so it takes the next cancel while the other two are still
    // in sequence, and the birthday count stays at 1.
    eventFile.inSequence = true;
    hub.importCancel();
    EXPECT_EQ(eventFile.cancels, 1);
    EXPECT_EQ(birthdays.cancels, 1);
}

TEST(ImportHub, TheStatusPanelsButtonReachesTheImporterOnceAndEachImportStartsFromAResetPanel)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    ImportControllers hub(nullptr);
    FakeImporter calendar;
    calendar.inSequence = true;
    hub.setImporter(ImportControllers::Importer::SystemCalendar, &calendar);

    StatusPanel &panel = hub.statusPanel();
    // Message, maximum and value are set before the panel is shown; it must open with them, as the
    // recorded maximum of 250 and single value of 40 confirm.
    panel.setMessage(QStringLiteral("Adding events"));
    panel.setDeterminate(250);
    panel.setValue(40);
    // The first poll passes, the second finds the button pressed and cancels the importer, and the
    // third must not cancel it again.
    prompter.cancelNextProgressAfter(1);
    panel.show(nullptr);
    panel.poll();
    EXPECT_EQ(calendar.cancels, 0);
    panel.poll();
    panel.poll();
    EXPECT_EQ(calendar.cancels, 1) << "pressed once, handed on once";
    ASSERT_EQ(prompter.progressPanels().size(), 1u);
    EXPECT_EQ(prompter.progressPanels().at(0).request.maximum, 250);
    EXPECT_EQ(prompter.progressPanels().at(0).values, std::vector<double>{40});
    panel.orderOut();
    EXPECT_TRUE(prompter.progressPanels().at(0).closed);

    // The reset works on the same panel object, so the reference taken earlier stays good. It
    // brings back the generic message, an indeterminate bar, a maximum of 100 and the value 0.
    hub.resetStatusPanel();
    panel.show(nullptr);
    const ProgressRequest shown = prompter.progressPanels().at(1).request;
    EXPECT_EQ(shown.message, ovString(QStringLiteral("GenericStatusMsg")));
    EXPECT_FALSE(shown.determinate);
    EXPECT_EQ(shown.maximum, 100);
    EXPECT_TRUE(prompter.progressPanels().at(1).values.empty()) << "back at 0";
}

TEST(ImportHub, OneImportAtATimeAndOnlyMenuCommandsOfSomeSourcesLogTheRefusal)
{
    ImportControllers hub(nullptr);
    const LogCapture log;
    // A successful start also marks the hub as importing, and this lasts until
    // setImporting(false); whoever starts an import has to end it, or every later one is refused.
    EXPECT_TRUE(hub.startImport());
    EXPECT_TRUE(hub.importing());
    EXPECT_FALSE(hub.startImport());
    EXPECT_TRUE(log.lines().isEmpty()) << "file imports are refused silently";
    // Passing a command's name is what turns the silent refusal into a logged one.
    EXPECT_FALSE(hub.startImport("importFromiCal"));
    EXPECT_EQ(log.linesContaining(QStringLiteral("ImportControllers::importFromiCal: another import is in progress")).size(), 1);
    hub.setImporting(false);
    EXPECT_TRUE(hub.startImport("importFromiCal"));
}

TEST_F(ExchangeHubTest, TheImportCommandAsksForTheFileAndItsFormAndEndsTheImportWhateverHappens)
{
    // The line naming the date format stands after the row that needs it, so the row can only be
    // read correctly if the format is looked for in the whole file first.
    const QString file = writeFile(QStringLiteral("list.csv"), "Day,1,2008-03-05,2008-03-05\n"
                                                               "#ALLDAY_DATEFORMAT=yyyy-MM-dd\n");
    ScriptedPrompter prompter;
    // The first command gets a cancelled panel, the second the file in format 0, the comma form.
    prompter.answerOpenPanel(std::nullopt);
    prompter.answerOpenPanel(file, 0);
    const ScopedPrompter scripted(prompter);
    importHub->importEventsFromFile();
    EXPECT_FALSE(importHub->importing()) << "a cancelled panel ends the import";
    importHub->importEventsFromFile();
    EXPECT_FALSE(importHub->importing());

    ASSERT_EQ(prompter.openPanels().size(), 2u);
    const FilePanelRequest &panel = prompter.openPanels().at(0);
    EXPECT_EQ(panel.allowedFileTypes, (QStringList{"txt", "tab", "csv"}));
    EXPECT_FALSE(panel.allowsOtherFileTypes);
    EXPECT_EQ(panel.formats.size(), 2) << "the comma and the tab form";
    EXPECT_EQ(dump().section(u'\t', 0, 4), QStringLiteral("single\t1\t20080305\t20080305\tDay"));
    // Both panels belong to the second command: one for reading, one for adding. The cancelled
    // command opened none.
    ASSERT_EQ(prompter.progressPanels().size(), 2u);
    EXPECT_EQ(prompter.progressPanels().at(0).request.message, ovString(QStringLiteral("ImportReadingEvents")));
    EXPECT_EQ(prompter.progressPanels().at(1).request.message, ovString(QStringLiteral("ImportAddingEventsToDoc")));
}

TEST_F(ExchangeHubTest, ASecondImportIsRefusedWhileOneRunsAndTheNextStartsFromAResetPanel)
{
    const QString file = writeFile(QStringLiteral("events.txt"), "#ALLDAY_DATEFORMAT=yyyy-MM-dd\n"
                                                                 "A\t1\t2008-03-05\t2008-03-05\n"
                                                                 "B\t1\t2008-03-06\t2008-03-06\n");
    BusyPrompter prompter;
    prompter.answerOpenPanel(file, 1);
    int refusedCommands = 0;
    // Gives the import command again at each look at the progress panel. Only one open panel
    // answer is scripted, so a command that was let through would show up as a second panel.
    prompter.duringWork = [&] {
        importHub->importEventsFromFile();
        ++refusedCommands;
    };
    {
        const ScopedPrompter scripted(prompter);
        importHub->importEventsFromFile();
    }
    // Proves that the function ran at all; without it the checks below would pass even if no
    // second command had been tried.
    EXPECT_GT(refusedCommands, 0);
    EXPECT_EQ(prompter.openPanels().size(), 1u) << "no second panel while the import ran";
    EXPECT_EQ(prompter.unansweredCount(), 0);
    // One line break between two lines, so two events and no copies.
    EXPECT_EQ(dump().count(u'\n'), 1) << "two events, once each";
    EXPECT_FALSE(importHub->importing());

    // The importer left its own message and bar on the panel; the next
    // command starts from the generic one.
    importHub->startImport();
    importHub->resetStatusPanel();
    EXPECT_EQ(importHub->statusPanel().request().message, ovString(QStringLiteral("GenericStatusMsg")));
    EXPECT_FALSE(importHub->statusPanel().request().determinate);
}

TEST(ExportHub, TheStatusButtonGoesToWebExportThenPublishingThenTheEventFileElseHidesThePanel)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    ExportControllers hub(nullptr);
    FakeExporter web, publishing, eventFile;
    hub.setExporter(ExportControllers::Exporter::WebExport, &web);
    hub.setExporter(ExportControllers::Exporter::Publishing, &publishing);
    hub.setExporter(ExportControllers::Exporter::EventFile, &eventFile);

    // Web export is idle, so the press goes to publishing, ahead of the event file, which is in
    // sequence too.
    publishing.inSequence = eventFile.inSequence = true;
    hub.statusOkCancel();
    EXPECT_EQ(publishing.presses, 1) << "an upload running after its web export has ended";
    web.inSequence = true;
    hub.statusOkCancel();
    EXPECT_EQ(web.presses, 1);
    EXPECT_EQ(eventFile.presses, 0);

    // With nobody in sequence the press has no one to go to, so it closes the panel, which has to
    // be shown first for that to be seen.
    web.inSequence = publishing.inSequence = eventFile.inSequence = false;
    hub.statusPanel().show(nullptr);
    hub.statusOkCancel();
    EXPECT_FALSE(hub.statusPanel().isVisible());
    EXPECT_TRUE(prompter.progressPanels().at(0).closed);
}

// The check for a view comes before any question: one line is logged, and neither an alert nor a
// save panel appears.
TEST(ExportHub, WithoutAPageViewTheEventExportLogsAndDoesNothing)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    ExportControllers hub(nullptr);
    const LogCapture log;
    hub.exportEventsToFile();
    EXPECT_EQ(log.linesContaining(QStringLiteral(
                      "ExportControllers::exportToTextFile: Fatal error, unable to export w/o a calendar view")).size(),
              1);
    EXPECT_TRUE(prompter.alerts().empty());
    EXPECT_TRUE(prompter.savePanels().empty());
}
