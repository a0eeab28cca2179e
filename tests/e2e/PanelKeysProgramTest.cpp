#include "EventPackage.h"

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

} // namespace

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
    const QString year = packageWithEvents(
        session, {{QStringLiteral("Swim"), CalendarDate(2025, 1, 6, 7, 0), CalendarDate(2025, 1, 6, 8, 0)},
                  {QStringLiteral("Run"), CalendarDate(2025, 1, 6, 18, 0), CalendarDate(2025, 1, 6, 19, 0)}});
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
    const QString panel = tool.waitForWindow(QStringLiteral("^Event"), 20000);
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
