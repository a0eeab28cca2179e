/*
 * Checks how panes and tabs are switched, from inside a panel and through the registry. A panel
 * keeps a current tab for each pane, wraps indices that run off either end, stores its state after
 * a switch and resizes its window to the tab shown. The registry picks the panel a switch goes to:
 * one already on the wanted pane, else the front one, else, when forced, a new one. The tests also
 * cover the services that lower layers call, the grid part shared between panels, and the
 * keyboard's way in and out.
 */
#include "PanelFixture.h"

#include "elements/tokens/PanelServices.h"
#include "elements/tokens/ScopedPanelServices.h"
#include "model/CalendarEvent.h"
#include "panels/EventTitleField.h"
#include "panels/EventTitleTab.h"
#include "panels/PanelHeaderButton.h"
#include "panels/PanelHelpBackgroundView.h"
#include "panels/PanelTabPage.h"
#include "panels/PanelTabView.h"
#include "panels/RegistryPanelServices.h"
#include "platform/strings/LocalizedString.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <algorithm>

#include <functional>

namespace {

using PanelSwitchingTest = PanelTest;

PaneTab shown(const Panel &panel)
{
    return {panel.pane(), panel.tab()};
}

} // namespace

TEST_F(PanelSwitchingTest, PanesAndTabsWrapAndTheCurrentTabIsKeptPerPane)
{
    Panel *panel = registry->makeNewPanelAndShow(true);
    // Each case starts from a known pane and tab, runs one action and names the result. Past the
    // last goes to the first and below zero goes to the last: pane 5, tab 7 gives pane 0, tab 0,
    // while pane -1, tab -1 gives pane 4, tab 1, the last pane and its last tab.
    const struct
    {
        const char *name;
        PaneTab start;
        std::function<void(Panel &)> action;
        PaneTab expected;
    } cases[] = {
        {"pane 5 tab 7", {2, 1}, [](Panel &p) { p.goToPaneTab(5, 7); }, {0, 0}},
        {"pane -1 tab -1", {0, 0}, [](Panel &p) { p.goToPaneTab(-1, -1); }, {4, 1}},
        {"next tab after the last", {1, 2}, [](Panel &p) { p.goToNextTab(); }, {1, 0}},
        {"previous tab before the first", {1, 0}, [](Panel &p) { p.goToPreviousTab(); }, {1, 2}},
        {"next pane after the last keeps that pane's tab", {4, 1}, [](Panel &p) { p.goToNextPane(); }, {0, 2}},
        {"the current tab", {2, 4}, [](Panel &p) { p.goToPaneTab(2, CurrentInspectorTab); }, {2, 4}},
        {"a tab chosen in the tab bar", {2, 0}, [](Panel &p) { p.tabView(2)->tabBar()->setCurrentIndex(3); }, {2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves pane 0 on tab 2 before each case. The step from pane 4 to the next pane relies on
        // it: no tab is named there, so pane 0 must come back with tab 2.
        panel->goToPaneTab(0, 2);
        panel->goToPaneTab(c.start.pane, c.start.tab);
        c.action(*panel);
        EXPECT_EQ(shown(*panel), c.expected);
        EXPECT_EQ(panel->tabView(c.expected.pane)->currentTab(), c.expected.tab);
        EXPECT_TRUE(panel->tabView(c.expected.pane)->isVisible());
        EXPECT_TRUE(panel->paneButton(c.expected.pane)->isChecked());
        const std::optional<PanelState> saved = registry->states().stateForName(panel->name());
        ASSERT_TRUE(saved);
        EXPECT_EQ((PaneTab{saved->pane, saved->tab}), c.expected) << "every switch stores the state";
    }
    panel->goToPaneTab(3, 0);
    EXPECT_EQ(panel->window()->windowTitle(), ovString(QStringLiteral("GridSettingsInspectorTitle")));

    // The spy starts after the switch to pane 3, so it records just the one below. Pane 1 was left
    // on tab 2 by the cases above, so going to tab 1 really moves its tab bar. If that move were
    // taken for a user's choice, the states would be stored a second time.
    const QSignalSpy changed(&settings(), &UserSettings::valueChanged);
    panel->goToPaneTab(1, 1);
    const auto stores = std::count_if(changed.begin(), changed.end(),
                                      [](const QList<QVariant> &change) { return change.first() == InspectorStatesKey; });
    EXPECT_EQ(stores, 1) << "the tab the switch selects starts no second switch";
}

// Events selected while the panel shows another pane (an import selects
// thousands) cost the event pane nothing; shown, it reads the selection then.
TEST_F(PanelSwitchingTest, TheEventPaneIsMadeWhenFirstShownAndThenShowsTheSelectedEvents)
{
    Panel *panel = registry->makeNewPanelAndShow(true);
    panel->goToPaneTab(CalendarInspectorPane, 0);
    CalendarEvent *swim = newEvent(QStringLiteral("Swim"), CalendarDate(2008, 3, 10));
    document.setSelectedEvents({swim});
    EventLoopTurn::finish();
    // The selection has already changed here, yet no title tab exists: the event pane is built
    // when it is first shown, not when events are selected.
    EXPECT_FALSE(panel->eventTitleTab());

    // Shown as the user shows it: the pane's button in the panel's header.
    QTest::mouseClick(panel->paneButton(EventInspectorPane), Qt::LeftButton);
    EventLoopTurn::finish();
    ASSERT_EQ(shown(*panel).pane, EventInspectorPane);
    ASSERT_TRUE(panel->eventTitleTab());
    EXPECT_EQ(panel->eventTitleTab()->titleField()->toPlainText(), QStringLiteral("Swim"));

    swim->setTitle(QStringLiteral("Run"));
    EventLoopTurn::finish();
    EXPECT_EQ(panel->eventTitleTab()->titleField()->toPlainText(), QStringLiteral("Run")) << "once made it follows";
}

TEST_F(PanelSwitchingTest, TheHeightFitsTheTabAndItsHelpStripWithTheTopEdgeKept)
{
    Panel *panel = registry->makeNewPanelAndShow(true);
    panel->goToPaneTab(ElementInspectorPane, 1);
    PanelWindow *window = panel->window();
    window->move(100, 200);
    const PanelTabPage *page = panel->tabView(ElementInspectorPane)->page(1);
    const int controls = page->content()->sizeHint().height();
    // The help text wraps, so its height depends on its width, which is the panel's width less the
    // margin on both sides. With controls 200 high and a strip of 40, the pane view is 256 high
    // with help and 200 without.
    const int strip = page->help()->heightForWidth(Panel::Width - 2 * PanelTabPage::HelpMargin);
    ASSERT_GT(strip, 0);
    EXPECT_EQ(panel->paneViewHeight(), controls + strip + 16);
    const QRect withHelp = window->geometry();

    registry->toggleHelp();
    EventLoopTurn::finish();
    EXPECT_EQ(panel->paneViewHeight(), controls);
    // The window shrinks from below: its top stays put and the height falls by the strip and its
    // 16 extra pixels.
    EXPECT_EQ(window->geometry().top(), withHelp.top());
    EXPECT_EQ(withHelp.height() - window->height(), strip + 16);

    registry->toggleHelp();
    EventLoopTurn::finish();
    EXPECT_EQ(window->geometry(), withHelp);

    panel->goToPaneTab(ElementInspectorPane, 0);
    EXPECT_LT(window->height(), withHelp.height()) << "the waiting tab needs less room than the Size tab";
    EXPECT_EQ(window->geometry().top(), withHelp.top());
}

TEST_F(PanelSwitchingTest, ProgramSwitchesFollowAutoSwitchingUnlessForced)
{
    Panel *panel = registry->makeNewPanelAndShow(true);
    registry->toggleAutoSwitch();
    ASSERT_FALSE(registry->willAutoSwitch());
    // Without force the switch is refused while auto-switching is off: it answers null and leaves
    // the panel as it was. The true passed as third argument below overrides that.
    EXPECT_EQ(registry->goToPaneTab(EventInspectorPane, 0), nullptr);
    EXPECT_EQ(shown(*panel), (PaneTab{0, 0}));
    EXPECT_EQ(registry->goToPaneTab(EventInspectorPane, 0, true), panel);
    EXPECT_EQ(shown(*panel), (PaneTab{1, 0}));
}

TEST_F(PanelSwitchingTest, ASwitchGoesToThePanelOnThatPaneElseTheFrontOne)
{
    Panel *events = registry->makeNewPanelAndShow(true);
    events->goToPaneTab(EventInspectorPane, 2);
    Panel *front = registry->makeNewPanelAndShow(true);
    ASSERT_NE(front, events);
    EXPECT_EQ(registry->frontPanel(), front);

    // The panel already on the event pane is chosen over the front one, and CurrentInspectorTab
    // leaves it on its tab 2. The front panel is not touched.
    EXPECT_EQ(registry->goToPaneTab(EventInspectorPane, CurrentInspectorTab), events);
    EXPECT_EQ(shown(*events), (PaneTab{1, 2}));
    EXPECT_EQ(shown(*front), (PaneTab{0, 0}));
    EXPECT_EQ(registry->frontPanel(), events) << "the panel switched comes to the front";

    // No panel shows the grid pane now, so the switch goes to the front panel, which is the one
    // brought forward by the previous switch.
    EXPECT_EQ(registry->goToPaneTab(GridInspectorPane, 1), events);
    front->orderFront();
    // Stepping through tabs acts on the front panel, so the call to orderFront() decides which of
    // the two moves on.
    registry->goToNextTab();
    EXPECT_EQ(shown(*front), (PaneTab{0, 1}));
}

TEST_F(PanelSwitchingTest, AForcedSwitchWithNoPanelShowingMakesOne)
{
    settings().setBool(false, OVShowInspector);
    Panel *made = registry->goToPaneTab(GridInspectorPane, 0, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), QStringLiteral("Inspector 1"));
    EXPECT_EQ(shown(*made), (PaneTab{3, 0}));
    EXPECT_TRUE(settings().boolForKey(OVShowInspector));
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(registry->panels(), QList<Panel *>{made});
}

TEST_F(PanelSwitchingTest, APanelMadeForASwitchTakesANameNoOpenPanelHas)
{
    Panel *first = registry->makeNewPanelAndShow(true);
    registry->makeNewPanelAndShow(true);
    first->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    registry->togglePanels();
    EventLoopTurn::finish();
    ASSERT_EQ(registry->frontPanel(), nullptr);

    // The closed "Inspector 1" is not taken up again here, unlike with makeNewPanelAndShow(true)
    // after a close. "Inspector 2" is hidden but still open, so its name is taken and it counts
    // towards the two panels below.
    Panel *made = registry->goToPaneTab(GridInspectorPane, 0, true, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), QStringLiteral("Inspector 3")) << "\"Inspector 2\" is open";
    EXPECT_EQ(registry->visiblePanelCount(), 2);
    EXPECT_EQ((PaneTab{made->pane(), made->tab()}), (PaneTab{3, 0}));
}

TEST_F(PanelSwitchingTest, TheLowerLayersReachThePanelsThroughTheInstalledServices)
{
    RegistryPanelServices services(*registry);
    // Declared after the services it installs, so it is destroyed before them and the installation
    // ends while they still exist.
    const ScopedPanelServices installed(services);
    EXPECT_EQ(PanelServices::current()->activeCalendar(), calendar);
    PanelServices::current()->goToPaneTab(DayInspectorPane, 1, InspectorShow::Force);
    ASSERT_EQ(registry->visiblePanelCount(), 1);
    EXPECT_EQ(shown(*registry->panels().first()), (PaneTab{4, 1}));
    registry->setActiveDocument(nullptr);
    EXPECT_EQ(PanelServices::current()->activeCalendar(), nullptr);
}

TEST_F(PanelSwitchingTest, TheEditedGridPartIsSharedByTheOpenPanels)
{
    Panel *first = registry->makeNewPanelAndShow(true);
    Panel *second = registry->makeNewPanelAndShow(true);
    // Set on the first panel, the part also reaches the second, the second's stored state and the
    // program-wide current value.
    first->setEditedGridElement(EditedGridPart::Title);
    EXPECT_EQ(second->editedGridElement(), EditedGridPart::Title);
    EXPECT_EQ(registry->states().stateForName(second->name())->editedGridElement, EditedGridPart::Title);
    EXPECT_EQ(EditedGridPart::current(), EditedGridPart::Title) << "the grids ask the front panel";

    first->window()->hide();
    second->window()->hide();
    EXPECT_EQ(registry->editedGridElement(), EditedGridPart::Title) << "with none in front, the one saved for the first";
}

// The keyboard's way into the panels: from the document's window into the
// front panel (shown first when none shows), on the tabs of its pane, from
// where Tab goes into the tab's fields; the same command, or Escape that no
// field takes, brings it back to the document's window.
TEST_F(PanelSwitchingTest, TheKeyboardGoesIntoTheFrontPanelOnItsTabsAndBackToTheDocument)
{
    QWidget documentWindow;
    documentWindow.resize(400, 300);
    documentWindow.show();
    documentWindow.activateWindow();
    // Activation comes later from the window system, so the test waits for it before asking for
    // the keyboard to move.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&documentWindow));
    registry->setActiveDocument(&document, &documentWindow);
    ASSERT_EQ(registry->frontPanel(), nullptr);

    registry->moveKeyboardIntoOrOutOfPanels();
    Panel *panel = registry->frontPanel();
    ASSERT_NE(panel, nullptr) << "a panel shows for the keyboard";
    QTRY_VERIFY(registry->hasKeyboard());
    // The keyboard lands on the tab bar first, not in a field, so the Tab key below has to move
    // the focus into the page of the current tab.
    EXPECT_EQ(QApplication::focusWidget(), panel->tabView(panel->pane())->tabBar());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(panel->tabView(panel->pane())->page(panel->tab())->isAncestorOf(QApplication::focusWidget()))
        << "Tab goes into the tab's fields";

    registry->moveKeyboardIntoOrOutOfPanels();
    QTRY_VERIFY(documentWindow.isActiveWindow());
    EXPECT_FALSE(registry->hasKeyboard());

    registry->moveKeyboardIntoOrOutOfPanels();
    QTRY_VERIFY(registry->hasKeyboard());
    QTest::keyClick(panel->tabView(panel->pane())->tabBar(), Qt::Key_Escape);
    QTRY_VERIFY(documentWindow.isActiveWindow());
    // The registry belongs to the fixture and outlives this local window, so the window is taken
    // away from it before it is destroyed.
    registry->setActiveDocument(&document, nullptr);
}
