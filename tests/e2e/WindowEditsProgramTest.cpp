#include "MonthGridPackage.h"
#include "ReturningUser.h"
#include "ScreenPicture.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/settings/UserSettings.h"
#include "support/PackageFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QString storeOf(const QString &package)
{
    return QDir(package).filePath(QStringLiteral("calendar.xml"));
}

// Waits until the package's store is written after `since`.
bool storeWritten(const QString &package, const QDateTime &since)
{
    return Polling::until([&] { return QFileInfo(storeOf(package)).lastModified() >= since; });
}

struct SavedCalendar
{
    CalendarDate start;
    CalendarDate end;
    QStringList titles;
    qsizetype elements = 0;
};

SavedCalendar savedCalendar(const QString &package)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult opened = DocumentLifecycle::open(package);
    SavedCalendar saved;
    if (!opened.document)
        return saved;
    saved.start = opened.document->calendar()->startDate();
    saved.end = opened.document->calendar()->endDate();
    for (ManagedObject *object : opened.document->calendar()->allEvents())
        saved.titles << dynamic_cast<Event *>(object)->title();
    if (const auto *layout = dynamic_cast<const CalendarLayout *>(opened.document->calendar()->currentLayout()))
        saved.elements = layout->displayItems().size();
    return saved;
}

} // namespace

// The calendar pane beside two documents: a start date stepped with an
// arrow key in the panel and not confirmed, then a click into the other
// document's window. The date is the first document's, saved with it; the
// other document is left as it was.
TEST(Program, AnEditLeftInAPanelLandsInTheDocumentItWasTypedForWhenAnotherWindowIsClicked)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = monthGridPackage(session, QStringLiteral("Year"));
    const QString other = monthGridPackage(session, QStringLiteral("Other"));
    const std::map<QString, QByteArray> otherBefore = filesIn(other);
    const SavedCalendar yearBefore = savedCalendar(year);
    const QDateTime started = QFileInfo(storeOf(year)).lastModified().addMSecs(1);
    const XDoTool tool(display.name());

    session.start({year, other}, display.name());
    const QString yearWindow = tool.waitForWindow(QStringLiteral("^Year"));
    const QString otherWindow = tool.waitForWindow(QStringLiteral("^Other"));
    ASSERT_FALSE(yearWindow.isEmpty());
    ASSERT_FALSE(otherWindow.isEmpty());
    ASSERT_TRUE(firstRunWindowShown(tool));
    ASSERT_TRUE(tool.focus(yearWindow));
    const QString panel = tool.waitForWindow(QStringLiteral("^Calendar$"));
    ASSERT_FALSE(panel.isEmpty()) << "the panel shows at launch on its calendar pane";
    ASSERT_TRUE(tool.focus(panel));
    // Past the tab bar to the start date, whose year goes a year back.
    tool.key(QStringLiteral("Tab"));
    tool.key(QStringLiteral("Tab"));
    tool.key(QStringLiteral("End"));
    tool.key(QStringLiteral("Down"));
    ASSERT_TRUE(tool.caughtUp(panel));
    EXPECT_FALSE(tool.hasWindow(QStringLiteral("^Year\\*"))) << "nothing committed yet";

    tool.raise(otherWindow);
    const QSize size = tool.windowSize(otherWindow);
    tool.click(otherWindow, size.width() / 4, size.height() / 2);
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty()) << "committed into its document";
    EXPECT_FALSE(tool.hasWindow(QStringLiteral("^Other\\*"))) << "the other document is unchanged";

    tool.focus(yearWindow);
    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(storeWritten(year, started));
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();

    const SavedCalendar yearAfter = savedCalendar(year);
    EXPECT_NE(yearAfter.start, yearBefore.start) << "the stepped date is saved with its document";
    EXPECT_EQ(filesIn(other), otherBefore);
}

// A double click on a day of the grid makes an event whose name is selected:
// what is typed replaces it, and Return ends the edit.
TEST(Program, ATitleTypedForAnEventMadeByADoubleClickReplacesItsNameAndReturnEndsIt)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = monthGridPackage(session, QStringLiteral("Year"));
    const QDateTime started = QFileInfo(storeOf(year)).lastModified().addMSecs(1);
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(firstRunWindowShown(tool));
    ASSERT_NO_FATAL_FAILURE(makeEventByDoubleClick(tool, window, QStringLiteral("Dentist")));
    ASSERT_TRUE(tool.caughtUp(window));
    // Had Return not ended the edit, saving would write the title with a line break.
    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(storeWritten(year, started));
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();

    EXPECT_EQ(savedCalendar(year).titles, QStringList{QStringLiteral("Dentist")});
}

// Under a window manager: a right-click on an empty part of a day, New
// Event from the menu, a title typed and Return; the new event is selected
// where it is drawn, so Delete removes it at once, asking nothing about the
// month grid, which stays.
TEST(Program, AnEventMadeFromThePagesMenuIsSelectedInItsGridAndDeleteRemovesIt)
{
    const FramedDisplay display(WindowFraming::ByWindowManager);
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = monthGridPackage(session, QStringLiteral("Year"));
    const SavedCalendar before = savedCalendar(year);
    ASSERT_GT(before.elements, 0);
    const XDoTool tool(display.name());
    const QString window = openForReturningUser(session, tool, year, display.name(), QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    const QStringList shown = tool.shownWindows();
    const QSize size = tool.windowSize(window);
    tool.contextClick(window, size.width() / 4, size.height() / 2);
    ASSERT_TRUE(Polling::until([&] {
        const QStringList now = tool.shownWindows();
        return std::any_of(now.cbegin(), now.cend(), [&shown](const QString &each) { return !shown.contains(each); });
    })) << "the menu shows";
    // New Event, above the two zoom entries at the menu's foot.
    for (int step = 0; step < 3; ++step)
        tool.key(QStringLiteral("Up"));
    tool.key(QStringLiteral("Return"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty()) << "an event is made";
    tool.type(QStringLiteral("Dentist"));
    tool.key(QStringLiteral("Return"));
    tool.key(QStringLiteral("Delete"));
    const QDateTime typed = QFileInfo(storeOf(year)).lastModified();
    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(storeWritten(year, typed.addMSecs(1))) << "no question stands in the way";
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();

    const SavedCalendar after = savedCalendar(year);
    EXPECT_TRUE(after.titles.isEmpty()) << after.titles.join(u',').toStdString();
    EXPECT_EQ(after.elements, before.elements) << "the grid stays";
}

// The untitled document of a launch whose setting offers the templates:
// turning them down keeps it, blank, and the program runs on.
TEST(Program, TurningDownTheTemplatesOfTheFirstUntitledDocumentKeepsItAndTheRunGoesOn)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    {
        const QString settingsFile = QDir(session.environment().value(QStringLiteral("XDG_CONFIG_HOME")))
                                         .filePath(QStringLiteral("Orvane/Orvane.conf"));
        UserSettings settings(settingsFile, QSettings::NativeFormat);
        settings.setInteger(0, OVOnLaunchNewDocumentAction);
    }
    const XDoTool tool(display.name());

    session.start({}, display.name());
    const QString browser = waitPastYearQuestion(tool, QStringLiteral("^New Layout from Template"));
    ASSERT_FALSE(browser.isEmpty()) << "the templates are offered";
    tool.focus(browser);
    tool.key(QStringLiteral("Escape"));
    EXPECT_TRUE(Polling::until([&] { return !tool.isShown(browser); })) << "the templates go";
    const QString untitled = tool.waitForWindow(QStringLiteral("^Untitled"));
    ASSERT_TRUE(untitled.isEmpty() || tool.caughtUp(untitled));
    EXPECT_TRUE(session.isRunning());
    ASSERT_FALSE(untitled.isEmpty()) << "the untitled document stays";

    tool.focus(untitled);
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
}
