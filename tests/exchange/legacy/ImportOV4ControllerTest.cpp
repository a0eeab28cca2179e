#include "LegacyImportFixture.h"

#include "document/DocumentConstants.h"
#include "exchange/ExchangeConstants.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/legacy/ImportOV4Controller.h"
#include "exchange/legacy/LegacyConstants.h"
#include "model/CalendarEvent.h"
#include "model/UndoActionNames.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/undo/UndoManager.h"
#include "support/LegacyFileWriter.h"
#include "support/TemporaryPictureLibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include <algorithm>

using namespace legacy;

namespace {

class ImportOV4ControllerTest : public LegacyImportFixture
{
protected:
    QString oldDocument(const QString &name = QStringLiteral("Family.ov4"))
    {
        const QByteArray picture =
            Picture(2, QRect(0, 0, 8, 1)).bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\x0F')}, false).data();
        return write(name, legacy::document({{"PICT", 7, picture},
                                     {"Evnt", 1, eventRecord({.text = "Party", .pictureID = 7, .instances = {{{2004, 3, 3}}}})},
                                     {"Evnt", 2, eventRecord({.text = "Someday", .instances = {{NoDate}}})},
                                     {"Evnt", 3, eventRecord({.text = "Long ago", .instances = {{{1999, 3, 3}}}})}}));
    }

    int countNotifications(const QString &name, const std::function<void()> &work)
    {
        int count = 0;
        const NotificationObserver observer =
            NotificationCenter::defaultCenter().addObserver(name, nullptr, [&](const Notification &) { ++count; });
        work();
        return count;
    }

    TemporaryPictureLibrary library;
    ScriptedPrompter prompter;
    ScopedPrompter scoped{prompter};
    ImportControllers hub{&document};
    ImportOV4Controller controller{hub};
};

} // namespace

TEST_F(ImportOV4ControllerTest, ImportsAnOldDocumentWithItsPicturesIntoTheLibrary)
{
    const QString path = oldDocument();
    prompter.answerOpenPanel(path);
    prompter.answerAlertWithButton(ovString("Yes"));
    prompter.answerAlert(AlertAnswer::First); // outside the calendar
    prompter.answerAlert(AlertAnswer::First); // without a date

    const int shows = countNotifications(showiMediaBrowserNotification, [&] { controller.importFromOrvane45(); });

    ASSERT_EQ(prompter.openPanels().size(), 1u);
    const FilePanelRequest &panel = prompter.openPanels().front();
    EXPECT_TRUE(panel.showsFile(path));
    EXPECT_FALSE(panel.showsFile(write("Notes.ov4", "not an old document")));
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(QFileInfo(QDir(library.library()).filePath("Family/Family 1.tiff")).isFile());
    EXPECT_EQ(calendar->allEvents().size(), 1);
    ASSERT_EQ(prompter.alerts().size(), 3u);
    EXPECT_EQ(prompter.alerts().at(1).messageText, ovString("ImportedEventsWereBeforeCalendarStartTitle"));
    EXPECT_TRUE(prompter.alerts().at(2).informativeText.contains("Someday"));
    EXPECT_EQ(document.selectedEvents().size(), 1);
    EXPECT_FALSE(controller.isInImportSequence());
}

// The question of the picture library comes once the document is read, and
// only when it brings pictures.
TEST_F(ImportOV4ControllerTest, ADocumentWithoutPicturesIsImportedWithoutTheLibrarysQuestion)
{
    prompter.answerOpenPanel(
        write("Plain.ov4", legacy::document({{"Evnt", 1, eventRecord({.text = "Dentist", .instances = {{{2004, 5, 4}}}})}})));
    controller.importFromOrvane45();
    EXPECT_TRUE(prompter.alerts().empty()) << prompter.alerts().front().messageText.toStdString();
    EXPECT_EQ(calendar->allEvents().size(), 1);
    EXPECT_EQ(prompter.unansweredCount(), 0);
}

TEST_F(ImportOV4ControllerTest, PicturesOnlyForTheDocumentStayOutOfTheLibrary)
{
    prompter.answerAlert(AlertAnswer::First);
    prompter.answerAlert(AlertAnswer::First);
    const auto import = [&] { EXPECT_TRUE(controller.importOV4FileAtPath(oldDocument(), PicturesElsewhere)); };
    const int shows = countNotifications(showiMediaBrowserNotification, import);
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(QDir(library.library()).isEmpty());
    EXPECT_TRUE(QFileInfo(QDir(RunTemporaryFolder::tempPicturePath(CreateIfMissing::No)).filePath("Family/Family 1.tiff")).isFile());
}

TEST_F(ImportOV4ControllerTest, CancelStopsBetweenItemsAndNothingIsAskedForAnUnreadableFile)
{
    // The file is read under the panel, then its events made under it.
    prompter.runNextProgressThrough();
    prompter.cancelNextProgressAfter(1);
    prompter.answerAlert(AlertAnswer::First);
    const QString path = write("Two.ov4", legacy::document({{"Evnt", 1, eventRecord({.text = "First", .instances = {{{2004, 3, 3}}}})},
                                                    {"Evnt", 2, eventRecord({.text = "Second", .instances = {{{2004, 3, 4}}}})}}));
    EXPECT_TRUE(controller.importOV4FileAtPath(path, PicturesElsewhere));
    EventLoopTurn::finish();
    EXPECT_EQ(calendar->allEvents().size(), 1);
    ASSERT_EQ(prompter.progressPanels().size(), 2u);
    EXPECT_TRUE(prompter.progressPanels().back().closed);
    // What came in before the Cancel is told, and that the rest was left out.
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().at(0).messageText, stringWithFormat(ovString(ImportStoppedTitle), {QStringLiteral("Two")}));
    EXPECT_EQ(prompter.alerts().at(0).informativeText, ovString(ImportStoppedOneMsg));
    EXPECT_EQ(document.undoManager()->undoActionName(), localizedUndoActionName("ImportStoppedOneActionName"));

    EXPECT_FALSE(controller.importOV4FileAtPath(write("Broken.ov4", "broken"),
                                                ImportOV4Controller::PictureDestination::Library));
    EXPECT_EQ(prompter.alerts().size(), 1u);

    prompter.answerOpenPanel(std::nullopt);
    controller.importFromOrvane45();
    EXPECT_EQ(prompter.unansweredCount(), 0);
}

// The status panel, on the document's window, moves from one event to the
// next, those that repeat on every day of the calendar among them.
TEST_F(ImportOV4ControllerTest, TheStatusPanelMovesWithTheEvents)
{
    QWidget window;
    hub.setSheetWindow(&window);
    const RawDate first{2004, 1, 1};
    const GeneratorRecord daily{.base = first, .interval = {.days = 1}, .start = first, .end = {2004, 12, 31}};
    const GeneratorRecord everyOtherDay{.base = first, .interval = {.days = 2}, .start = first, .end = {2004, 12, 31}};
    QList<legacy::Hunk> hunks;
    for (quint32 number = 1; number <= 8; ++number)
        hunks.append({"Evnt", number, eventRecord({.id = number, .text = "Walk", .instances = {{first}},
                                                   .generators = {daily, everyOtherDay}})});
    EXPECT_TRUE(controller.importOV4FileAtPath(write("Daily.ov4", legacy::document(hunks)), PicturesElsewhere));
    // The reading's panel, then the making's.
    const std::vector<ScriptedPrompter::ProgressRecord> panels = prompter.progressPanels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels.front().request.window, &window);
    EXPECT_EQ(panels.back().request.window, &window);
    const std::vector<double> &values = panels.back().values;
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << testing::PrintToString(values);
    const auto within = std::count_if(values.begin(), values.end(), [](double value) { return value > 0 && value < 100; });
    EXPECT_GE(within, 3) << "the bar stood still while the events were made";
}

TEST_F(ImportOV4ControllerTest, ClassicResourceFilesGiveTheirPicturesToTheLibrary)
{
    const QString icons = write("Holiday Art.rsrc", resourceFork({{"ICON", 1, std::nullopt, QByteArray(128, '\xF0')},
                                                                  {"ICN#", 2, "Star", QByteArray(256, '\x0F')}}));
    const QString plain = write("Notes.txt", "no resources");
    prompter.answerOpenPanelForFiles(QStringList{icons, plain});
    int handled = 0;
    const int shows = countNotifications(showiMediaBrowserNotification,
                                         [&] { handled = controller.importImagesFromClassicResourceFile(); });
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(QDir(QDir(library.library()).filePath("Holiday Art")).entryList(QDir::Files),
              QStringList({"Holiday Art 1.tiff", "Star.tiff"}));
    EXPECT_TRUE(calendar->allEvents().isEmpty());
}

TEST_F(ImportOV4ControllerTest, AnOldEventTextFileGivesAllDayEventsAndNamesTheLinesWithoutADate)
{
    const QString path = write("Birthdays.txt", "3/3/04\tAnna\r\n40/1/04\tSomeday\r\n3/3/99\tLong ago\r\n3/9/04\tBen\r\n");
    prompter.answerOpenPanel(path);
    prompter.answerAlert(AlertAnswer::First); // outside the calendar
    prompter.answerAlert(AlertAnswer::First); // without a date

    int selectionChanges = 0;
    const QMetaObject::Connection counted =
        QObject::connect(&document, &CalendarDocument::eventSelectionChanged, [&] { ++selectionChanges; });
    controller.importFromOrvane4EventTextFile();
    QObject::disconnect(counted);

    ASSERT_EQ(prompter.openPanels().size(), 1u);
    EXPECT_TRUE(prompter.openPanels().front().allowedFileTypes.contains("txt"));
    QStringList titles;
    for (ManagedObject *made : calendar->allEvents()) {
        const auto *event = static_cast<CalendarEvent *>(made);
        titles << event->title();
        EXPECT_TRUE(event->allDay());
    }
    titles.sort();
    EXPECT_EQ(titles, QStringList({"Anna", "Ben"}));
    EXPECT_EQ(document.selectedEvents().size(), 2);
    EXPECT_EQ(selectionChanges, 1) << "the events made are selected in one change";
    ASSERT_EQ(prompter.alerts().size(), 2u);
    EXPECT_EQ(prompter.alerts().at(0).messageText, ovString("ImportedEventsWereBeforeCalendarStartTitle"));
    EXPECT_TRUE(prompter.alerts().at(1).informativeText.contains("line 2")) << prompter.alerts().at(1).informativeText.toStdString();
    EXPECT_EQ(prompter.progressPanels().size(), 2u) << "the hub's status panel shows the reading and the making";
    EXPECT_FALSE(hub.importing()) << "the command ended the hub's import";

    // One undo step takes the whole file back.
    document.undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_TRUE(calendar->allEvents().isEmpty());
}

TEST_F(ImportOV4ControllerTest, ItsCommandsWaitForTheHubsOtherImportAndCancelReachesItThroughTheHub)
{
    ASSERT_TRUE(hub.startImport());
    controller.importFromOrvane45();
    controller.importFromOrvane4EventTextFile();
    EXPECT_TRUE(prompter.openPanels().empty()) << "nothing is asked while another import runs";
    hub.setImporting(false);

    // The status panel's Cancel goes from the hub to the importer in sequence.
    prompter.runNextProgressThrough();
    prompter.cancelNextProgressAfter(1);
    prompter.answerAlert(AlertAnswer::First);
    const QString path = write("Two.txt", "3/3/04\tFirst\n3/4/04\tSecond\n");
    const OV4ImportReport report = controller.importOV4EventTextFileAtPath(path);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(calendar->allEvents().size(), 1);
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().at(0).messageText,
              stringWithFormat(ovString(ImportStoppedTitle), {QStringLiteral("Two.txt")}));

    // A file that is not there is refused with an error and changes nothing.
    prompter.answerAlert(AlertAnswer::First);
    controller.importOV4EventTextFileAtPath(sources.filePath("Missing.txt"));
    EXPECT_EQ(calendar->allEvents().size(), 1);
    ASSERT_FALSE(prompter.alerts().empty());
    EXPECT_TRUE(prompter.alerts().back().messageText.contains("Missing.txt"));
}
