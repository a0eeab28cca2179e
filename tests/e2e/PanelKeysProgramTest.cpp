#include "EventPackage.h"
#include "ReturningUser.h"
#include "ScreenPicture.h"

#include "document/DocumentLifecycle.h"
#include "model/Event.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// The saved calendar's events by title: whether each is all-day, and its start.
std::map<QString, std::pair<bool, CalendarDate>> savedEvents(const QString &package)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult opened = DocumentLifecycle::open(package);
    std::map<QString, std::pair<bool, CalendarDate>> events;
    if (!opened.document)
        return events;
    for (ManagedObject *object : opened.document->calendar()->allEvents()) {
        const auto *event = dynamic_cast<Event *>(object);
        events[event->title()] = {event->allDay(), event->startDateAndTime()};
    }
    return events;
}

// The calendar with two events of Monday 6 January at different times:
// "Swim" from 7 to 8 and "Run" from 18 to 19.
QString swimAndRun(const ProgramSession &session)
{
    return packageWithEvents(
        session, {{QStringLiteral("Swim"), CalendarDate(2025, 1, 6, 7, 0), CalendarDate(2025, 1, 6, 8, 0)},
                  {QStringLiteral("Run"), CalendarDate(2025, 1, 6, 18, 0), CalendarDate(2025, 1, 6, 19, 0)}});
}

// Ctrl+S in `window`, waiting until the store is written again; false when
// it is not within the time.
bool saved(const XDoTool &tool, const QString &window, const QString &store)
{
    tool.focus(window);
    return savePressWritesAgain(tool, store);
}

} // namespace

// Two events of one day at different times, both selected in the list under
// a window manager: Tab reaches the start time, which reads "Multiple
// Values". 0930 typed over it and Tab set that time on both events, and one
// Undo puts both back.
TEST(Program, ATimeTypedOverMultipleValuesGoesToEveryEventAsOneStepAndTabLeaves)
{
    const FramedDisplay display(WindowFraming::ByWindowManager);
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = swimAndRun(session);
    const QString store = QDir(year).filePath(QStringLiteral("calendar.xml"));
    const XDoTool tool(display.name());
    const QString window = openForReturningUser(session, tool, year, display.name(), QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    // The list beside the page: its first row, then all of it.
    tool.click(window, tool.windowSize(window).width() - 100, 112);
    const QString panel = tool.waitForWindow(QStringLiteral("^Event"));
    ASSERT_FALSE(panel.isEmpty()) << "selecting an event shows the event pane";
    tool.key(QStringLiteral("ctrl+a"));
    tool.focus(panel);
    ASSERT_TRUE(Polling::until([&] { return tool.activeWindow() == panel; }));
    // The title, the start date's three sections, the start time.
    for (int step = 0; step < 5; ++step)
        tool.key(QStringLiteral("Tab"));
    tool.type(QStringLiteral("0930"));
    tool.key(QStringLiteral("Tab"));
    ASSERT_TRUE(saved(tool, window, store));
    const auto typed = savedEvents(year);
    EXPECT_EQ(typed.at(QStringLiteral("Swim")).second, CalendarDate(2025, 1, 6, 9, 30));
    EXPECT_EQ(typed.at(QStringLiteral("Run")).second, CalendarDate(2025, 1, 6, 9, 30));

    tool.key(QStringLiteral("ctrl+z"));
    ASSERT_TRUE(saved(tool, window, store));
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
    const auto undone = savedEvents(year);
    EXPECT_EQ(undone.at(QStringLiteral("Swim")).second, CalendarDate(2025, 1, 6, 7, 0)) << "one step";
    EXPECT_EQ(undone.at(QStringLiteral("Run")).second, CalendarDate(2025, 1, 6, 18, 0));
}

// Two events of one day at different times, both selected from the list:
// the panel's time fields show "Multiple Values". From the panel's first
// key view, Tab goes through the title (off: the titles differ), the start
// date's three sections, the start time, the end date's sections and the
// end time to All-day, which the space bar turns on; Shift+Tab then goes
// back through the end time and end date into the start time and on to the
// start date's year, which steps down a year and is confirmed.
TEST(Program, TabLeavesTheDateAndTimeFieldsOfTheEventPaneAfterTheirLastSectionAndShiftTabBeforeTheirFirst)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = swimAndRun(session);
    const QString store = QDir(year).filePath(QStringLiteral("calendar.xml"));
    const QDateTime started = QFileInfo(store).lastModified().addMSecs(1);
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(firstRunWindowShown(tool));
    ASSERT_TRUE(tool.focus(window));
    // The list beside the page: its first two rows.
    tool.click(window, 640, 112);
    tool.holding(QStringLiteral("shift"), [&] { tool.click(window, 640, 132); });
    const QString panel = tool.waitForWindow(QStringLiteral("^Event"));
    ASSERT_FALSE(panel.isEmpty()) << "selecting events shows the event pane";
    ASSERT_TRUE(tool.focus(panel));
    for (int step = 0; step < 10; ++step)
        tool.key(QStringLiteral("Tab"));
    tool.key(QStringLiteral("space"));
    for (int step = 0; step < 6; ++step)
        tool.key(QStringLiteral("shift+Tab"));
    tool.key(QStringLiteral("Down"));
    tool.key(QStringLiteral("Return"));
    ASSERT_TRUE(tool.caughtUp(panel));
    saveAndQuit(tool, window, session, store, started);

    const auto events = savedEvents(year);
    ASSERT_EQ(events.size(), 2u);
    for (const auto &[title, saved] : events) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_TRUE(saved.first) << "All-day was reached with Tab and turned on";
        EXPECT_EQ(saved.second.yearOfCommonEra(), 2024) << "the start date was reached back with Shift+Tab";
    }
}
