/*
 * Drives the panel by keyboard in a separate program on a virtual display and judges the result by
 * what lands on disk. The test writes the package itself, lets the started program change and save
 * it, then opens the same path again, so the checks read the stored layout and not the panel's
 * state.
 */
#include "ProgramSession.h"

#include "GridPages.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "model/Calendar.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"

#include <QDateTime>
#include <QFileInfo>

// The interval pop-up of a panel's Layout tab beside a monthly calendar of
// 2025, stepped down once with the keyboard and saved: the package holds a
// weekly layout with a page for each week of the year.
TEST(Program, AWeeklyIntervalChosenInThePanelIsSavedWithTheLayout)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    GridPages months({CalendarDate(2025, 1, 1), 12, QSizeF(576, 756), std::nullopt});
    const QString year = session.work(QStringLiteral("Year.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(months.document(), year).has_value());
    const XDoTool tool(display.name());
    const QString store = QDir(year).filePath(QStringLiteral("calendar.xml"));
    // Read before the program starts and set one millisecond past the first save, so that the
    // store's present time counts as earlier.
    const QDateTime started = QFileInfo(store).lastModified().addMSecs(1);

    // The focus starts on the interval control, so a single Down is enough to change it.
    session.start({QStringLiteral("--settings"), session.work(QStringLiteral("settings")), QStringLiteral("--pane"),
                   QStringLiteral("0"), QStringLiteral("--tab"), QStringLiteral("1"), QStringLiteral("--focus"),
                   QStringLiteral("layoutInterval"), year},
                  display.name(), QStringLiteral(PANEL_HARNESS_PROGRAM));
    const QString harness = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(harness.isEmpty());
    const QString panel = tool.waitForWindow(QStringLiteral("^Calendar$"));
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(tool.focus(panel));
    tool.key(QStringLiteral("Down"));
    // The save goes through the other window, so the panel has to have handled Down first.
    ASSERT_TRUE(tool.caughtUp(panel));
    saveAndQuit(tool, harness, session, store, started);

    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult saved = DocumentLifecycle::open(year);
    ASSERT_TRUE(saved.document);
    const auto *layout = dynamic_cast<CalendarLayout *>(saved.document->calendar()->currentLayout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->layoutInterval(), CalendarLayout::Weekly);
    // The two Sundays are 364 days apart: 364 / 7 + 1 = 53 pages.
    EXPECT_EQ(layout->layoutPageCount(), 53) << "29 December 2024 to the week of 28 December 2025";
    for (const CalendarDate &date : layout->intervalDates())
        EXPECT_NE(layout->intervalPageForDate(date), nullptr) << date.descriptionDateOnly().toStdString();
}
