#include "exchange/import/ImportControllers.h"

#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// An importer of another source, as far as the hub sees it.
class FakeImporter : public ImportSequence
{
public:
    bool isInImportSequence() const override { return inSequence; }
    void importCancel() override { ++cancels; }

    bool inSequence = false;
    int cancels = 0;
};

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

    previous.inSequence = birthdays.inSequence = true;
    hub.importCancel();
    EXPECT_EQ(birthdays.cancels, 1);
    EXPECT_EQ(previous.cancels, 0);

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
    panel.setMessage(QStringLiteral("Adding events"));
    panel.setDeterminate(250);
    panel.setValue(40);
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
    EXPECT_TRUE(hub.startImport());
    EXPECT_TRUE(hub.importing());
    EXPECT_FALSE(hub.startImport());
    EXPECT_TRUE(log.lines().isEmpty()) << "file imports are refused silently";
    EXPECT_FALSE(hub.startImport("importFromiCal"));
    EXPECT_EQ(log.linesContaining(QStringLiteral("ImportControllers::importFromiCal: another import is in progress")).size(), 1);
    hub.setImporting(false);
    EXPECT_TRUE(hub.startImport("importFromiCal"));
}
