#include "ProgramSession.h"
#include "ScreenPicture.h"

#include "GridPages.h"

#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DetachedEvent.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// A calendar of 2025 holding "Choir" on ten Wednesdays from 1 January,
// 19:00 to 20:30, saved as the package "Year" in the session's work folder.
QString packageWithSeries(const ProgramSession &session)
{
    GridPages year({CalendarDate(2025, 1, 1), 12, QSizeF(576, 756), std::nullopt});
    year.addEvents({EventLine{false, CalendarDate(2025, 1, 1, 19, 0), CalendarDate(2025, 1, 1, 20, 30),
                              QStringLiteral("Choir"), QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10"), 1}});
    EventLoopTurn::finish();
    const QString path = session.work(QStringLiteral("Year.orvane"));
    EXPECT_FALSE(DocumentPackage::saveAs(year.document(), path).has_value());
    return path;
}

} // namespace

// A series saved in an earlier session: its third occurrence, picked in the
// list, renamed in the event pane with the keyboard. The question comes and
// "Only This Event" (its default button) is taken; Ctrl+Z takes the rename
// back and Ctrl+Shift+Z brings it again, the title marking the document
// edited each time; saved and opened again, the occurrence alone is renamed.
TEST(Program, AnOccurrenceOfASavedSeriesRenamedInTheEventPaneAsksUndoesAndIsSaved)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    const WindowManager manager(display.name());
    ASSERT_TRUE(manager.isRunning());
    ProgramSession session;
    const QString year = packageWithSeries(session);
    const QString store = QDir(year).filePath(QStringLiteral("calendar.xml"));
    const QDateTime started = QFileInfo(store).lastModified().addMSecs(1);
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    // The first run's note on pictures of older files, not wanted now: it
    // has the keyboard, and Escape closes it.
    ASSERT_TRUE(firstRunWindowShown(tool));
    tool.key(QStringLiteral("Escape"));
    ASSERT_TRUE(Polling::until([&] { return !tool.hasWindow(QStringLiteral("^Copy Pictures from Older Files$")); }));
    ASSERT_TRUE(tool.focus(window));
    // The list beside the page, by start: the series' first day, then its
    // occurrences; the third row is 15 January.
    tool.click(window, 640, 152);
    const QString panel = tool.waitForWindow(QStringLiteral("^Event$"));
    ASSERT_FALSE(panel.isEmpty()) << "selecting an event shows the event pane";
    tool.focus(panel);
    ASSERT_TRUE(Polling::until([&] { return tool.activeWindow() == panel; }));
    // Past the pane's tabs to its title.
    tool.key(QStringLiteral("Tab"));
    tool.key(QStringLiteral("Tab"));
    tool.key(QStringLiteral("ctrl+a"));
    tool.type(QStringLiteral("Concert"));
    tool.key(QStringLiteral("Tab"));

    const QString question = tool.waitForWindow(QStringLiteral("^Orvane$"));
    ASSERT_FALSE(question.isEmpty()) << "the series question";
    tool.focus(question);
    tool.key(QStringLiteral("Return"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty()) << "the rename is an edit";

    tool.focus(window);
    tool.key(QStringLiteral("ctrl+z"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year$")).isEmpty()) << "undone, the document is as saved";
    tool.key(QStringLiteral("ctrl+shift+z"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty()) << "redone";
    saveAndQuit(tool, window, session, store, started);
    EXPECT_FALSE(session.isRunning()) << "quitting asked nothing more";

    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult reopened = DocumentLifecycle::open(year);
    ASSERT_TRUE(reopened.document);
    QStringList titles;
    for (ManagedObject *object : reopened.document->calendar()->allEvents()) {
        const auto *event = dynamic_cast<Event *>(object);
        titles << QStringLiteral("%1 %2 %3").arg(event->startDateAndTime().descriptionNoTimeZone(), event->title())
                      .arg(event->type());
    }
    titles.sort();
    EXPECT_TRUE(titles.contains(QStringLiteral("202501151900 Concert %1").arg(Event::DetachedEventType)))
        << titles.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(titles.filter(QStringLiteral("Choir")).size(), 9) << "the rest of the series";
    const QList<ManagedObject *> masters = reopened.document->calendar()->internal_calendarEvents();
    ASSERT_EQ(masters.size(), 1);
    EXPECT_EQ(static_cast<CalendarEvent *>(masters.first())->recurrence()->exceptiondates(),
              QList<CalendarDate>{CalendarDate(2025, 1, 15)});
}
