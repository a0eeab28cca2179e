#include "EventPackage.h"

#include "document/DocumentLifecycle.h"
#include "document/CalendarLayout.h"
#include "document/DocumentPackage.h"
#include "grids/Grid.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "model/ICalendarDateFormatter.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleText.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QDateTime>
#include <QFileInfo>

// The repeat pop-up of a panel beside the document: Custom, every two weeks
// with Sunday ticked besides the start's Monday, saved with the keyboard; the
// package then holds that rule, and its days are Sundays and Mondays.
TEST(Program, ACustomWeeklyRepeatWithSundayChosenInThePanelIsSavedWithTheEvent)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = packageWithOneEvent(session);
    const XDoTool tool(display.name());
    // Weeks start on Monday in the C locale: Sunday is the last day button.
    qputenv("LC_ALL", "C");
    const QString store = QDir(year).filePath(QStringLiteral("calendar.xml"));
    const QDateTime started = QFileInfo(store).lastModified().addMSecs(1);

    session.start({QStringLiteral("--settings"), session.work(QStringLiteral("settings")), QStringLiteral("--pane"),
                   QStringLiteral("1"), QStringLiteral("--tab"), QStringLiteral("0"), QStringLiteral("--select-events"),
                   QStringLiteral("--focus"), QStringLiteral("repeatPopUp"), year},
                  display.name(), QStringLiteral(PANEL_HARNESS_PROGRAM));
    const QString harness = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(harness.isEmpty());
    const QString panel = tool.waitForWindow(QStringLiteral("^Event$"));
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(tool.focus(panel));
    tool.key(QStringLiteral("End"));
    const QString editor = tool.waitForWindow(QStringLiteral("^Custom Repeat$"));
    ASSERT_FALSE(editor.isEmpty()) << "Custom opens the editor";
    ASSERT_TRUE(tool.focus(editor));
    // Every two weeks, typed and saved without confirming the number first;
    // then past Monday (the start's day) to Sunday.
    tool.key(QStringLiteral("Tab"));
    tool.key(QStringLiteral("ctrl+a"));
    tool.type(QStringLiteral("2"));
    for (int step = 0; step < 7; ++step)
        tool.key(QStringLiteral("Tab"));
    tool.key(QStringLiteral("space"));
    tool.key(QStringLiteral("Return"));
    EXPECT_TRUE(Polling::until([&] { return !tool.hasWindow(QStringLiteral("^Custom Repeat$")); }))
        << "Save closes the editor";
    saveAndQuit(tool, harness, session, store, started);
    qunsetenv("LC_ALL");

    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult saved = DocumentLifecycle::open(year);
    ASSERT_TRUE(saved.document);
    const QList<ManagedObject *> events = saved.document->calendar()->internal_calendarEvents();
    ASSERT_EQ(events.size(), 1);
    const RecurrenceRule rule = dynamic_cast<CalendarEvent *>(events.first())->recurrence()->rule();
    EXPECT_EQ(RecurrenceRuleText::iCalRepresentation(rule, ICalendarDateFormatter()),
              QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,MO;WKST=SU"));
    const auto days = RecurrenceExpansion::recurrenceDates(rule, CalendarDate(2025, 1, 6), CalendarDate(2025, 1, 1),
                                                           CalendarDate(2025, 2, 28))
                          .dates;
    ASSERT_TRUE(days);
    // Weeks of the rule start on Sunday: 5-11 January, then every other one.
    EXPECT_EQ(*days, (QList<CalendarDate>{CalendarDate(2025, 1, 19), CalendarDate(2025, 1, 20), CalendarDate(2025, 2, 2),
                                          CalendarDate(2025, 2, 3), CalendarDate(2025, 2, 16), CalendarDate(2025, 2, 17)}));
}

// The day pane's Background tab beside a page with its grid selected: the
// fill pop-up stepped to its last choice with the keyboard, saved; the
// package's grid then fills its days with a gradient.
TEST(Program, AFillChosenOnTheDayPanesBackgroundTabIsSavedWithTheGrid)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = packageWithOneEvent(session);
    const XDoTool tool(display.name());
    const QString store = QDir(year).filePath(QStringLiteral("calendar.xml"));
    const QDateTime started = QFileInfo(store).lastModified().addMSecs(1);

    session.start({QStringLiteral("--settings"), session.work(QStringLiteral("settings")), QStringLiteral("--pane"),
                   QStringLiteral("4"), QStringLiteral("--tab"), QStringLiteral("1"), QStringLiteral("--select-elements"),
                   QStringLiteral("--focus"), QStringLiteral("dayFillMode"), year},
                  display.name(), QStringLiteral(PANEL_HARNESS_PROGRAM));
    const QString harness = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(harness.isEmpty());
    const QString panel = tool.waitForWindow(QStringLiteral("^Day$"));
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(tool.focus(panel));
    tool.key(QStringLiteral("End"));
    ASSERT_TRUE(tool.caughtUp(panel));
    saveAndQuit(tool, harness, session, store, started);

    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult saved = DocumentLifecycle::open(year);
    ASSERT_TRUE(saved.document);
    const Grid *grid = nullptr;
    for (DisplayItem *item : saved.document->currentLayout()->displayItemsOnPage(0))
        if (const auto *each = dynamic_cast<const Grid *>(item))
            grid = each;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->masterInIntervalDisplayStyle()->fillMode(), int(DisplayStyle::GradientFill));
}
