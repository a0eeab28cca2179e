/*
 * Checks what is remembered about panels when one is closed, when the registry is destroyed as at
 * quit, and when a new registry starts up from the settings. Each panel's pane, tab, edited grid
 * part and window place are stored under its name, and a separate list names the panels open at
 * quit. A test plays a relaunch by resetting the registry, making another and calling
 * startupPanels(). Damaged stored values must still lead to a usable panel on the screen.
 */
#include "PanelFixture.h"

#include "panels/PanelStates.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

using PanelStatesTest = PanelTest;

// Delivers the pending deferred deletions straight away, so what close() leaves to deleteLater()
// is gone when this returns. The caller must not use the panel's pointer afterwards.
void closePanel(Panel *panel)
{
    panel->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QRect mainScreenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

TEST_F(PanelStatesTest, AClosedPanelMadeAgainComesBackAsItWas)
{
    Panel *panel = registry->makeNewPanelAndShow(true);
    ASSERT_EQ(panel->name(), QStringLiteral("Inspector 1"));
    panel->goToPaneTab(ElementInspectorPane, 1);
    panel->setEditedGridElement(EditedGridPart::DayNames);
    panel->window()->move(140, 160);
    closePanel(panel);

    EXPECT_EQ(registry->visiblePanelCount(), 0);
    EXPECT_EQ(settings().stringForKey(LastInspectorKey), QStringLiteral("Inspector 1"));
    EXPECT_FALSE(settings().boolForKey(OVShowInspector)) << "closing the last panel hides the panels";
    EXPECT_TRUE(settings().arrayForKey(OVVisibleInspectors).isEmpty());

    settings().synchronize();
    // A second settings object reads the values afresh, so what it finds must have been written
    // out and not merely held in the first object's memory.
    UserSettings reread;
    const std::optional<PanelState> saved = PanelStates(reread).stateForName(QStringLiteral("Inspector 1"));
    ASSERT_TRUE(saved) << "the state reached the settings file";
    EXPECT_EQ(saved->pane, ElementInspectorPane);
    EXPECT_EQ(saved->tab, 1);
    EXPECT_EQ(saved->editedGridElement, EditedGridPart::DayNames);
    EXPECT_EQ(saved->windowLocation, QPointF(140, 160));

    Panel *again = registry->makeNewPanelAndShow(true);
    EXPECT_EQ(again->name(), QStringLiteral("Inspector 1"));
    EXPECT_EQ((PaneTab{again->pane(), again->tab()}), (PaneTab{ElementInspectorPane, 1}));
    EXPECT_EQ(again->editedGridElement(), EditedGridPart::DayNames);
    EXPECT_EQ(again->window()->pos(), QPoint(140, 160));
    EXPECT_TRUE(settings().boolForKey(OVShowInspector));
}

TEST_F(PanelStatesTest, TheFirstLaunchOpensOnePanelNearTheTopRightOfTheMainScreen)
{
    registry->startupPanels();
    ASSERT_EQ(registry->visiblePanelCount(), 1);
    Panel *panel = registry->panels().first();
    EXPECT_EQ(panel->name(), QStringLiteral("Inspector 1"));
    EXPECT_EQ((PaneTab{panel->pane(), panel->tab()}), (PaneTab{0, 0}));
    // The place is measured from the right edge of the available area: one that starts at 0, 0 and
    // is 1920 wide puts the window at x 1608, y 6.
    EXPECT_EQ(panel->window()->pos(), QPoint(mainScreenArea().x() + mainScreenArea().width() - 312,
                                             mainScreenArea().top() + 6));
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(PanelStatesTest, ThePanelsOpenAtQuitOpenAgainAtLaunch)
{
    Panel *first = registry->makeNewPanelAndShow(true);
    Panel *second = registry->makeNewPanelAndShow(true);
    Panel *third = registry->makeNewPanelAndShow(true);
    second->goToPaneTab(GridInspectorPane, 1);
    third->goToPaneTab(DayInspectorPane, 1);
    third->window()->move(60, 70);
    closePanel(second);
    EXPECT_EQ(settings().stringForKey(LastInspectorKey), QStringLiteral("Inspector 2"));
    first->goToPaneTab(EventInspectorPane, 2);

    // Destroying the registry stands for quitting. It writes the names of the panels still open,
    // so "Inspector 2", closed above, is missing from the list.
    registry.reset();
    EXPECT_EQ(settings().arrayForKey(OVVisibleInspectors),
              (QVariantList{QStringLiteral("Inspector 1"), QStringLiteral("Inspector 3")}));

    registry = std::make_unique<PanelRegistry>();
    registry->startupPanels();
    ASSERT_EQ(registry->visiblePanelCount(), 2);
    const Panel *one = registry->panelNamed(QStringLiteral("Inspector 1"));
    const Panel *three = registry->panelNamed(QStringLiteral("Inspector 3"));
    ASSERT_TRUE(one && three);
    EXPECT_EQ((PaneTab{one->pane(), one->tab()}), (PaneTab{EventInspectorPane, 2}));
    EXPECT_EQ((PaneTab{three->pane(), three->tab()}), (PaneTab{DayInspectorPane, 1}));
    EXPECT_EQ(three->window()->pos(), QPoint(60, 70));

    // The relaunch opened "Inspector 1" and "Inspector 3". The next panel made takes up the closed
    // "Inspector 2" with its stored pane and tab, rather than starting an "Inspector 4".
    Panel *reopened = registry->makeNewPanelAndShow(true);
    EXPECT_EQ(reopened->name(), QStringLiteral("Inspector 2")) << "a closed panel comes back before a new one";
    EXPECT_EQ((PaneTab{reopened->pane(), reopened->tab()}), (PaneTab{GridInspectorPane, 1}));
}

TEST_F(PanelStatesTest, NewPanelsCascadeFromTheFrontPanel)
{
    Panel *front = registry->makeNewPanelAndShow(true);
    front->window()->move(100, 80);
    Panel *next = registry->makeNewPanelAndShow(true);
    EXPECT_EQ(next->window()->pos(), QPoint(120, 100));
    front->orderFront();
    Panel *after = registry->makeNewPanelAndShow(true);
    // A new panel goes 20 right and 20 down from the front one, so 100, 80 gives 120, 100. That
    // place is already taken by the second panel, so the third goes one step further, to 140, 120.
    EXPECT_EQ(after->window()->pos(), QPoint(140, 120));
    EXPECT_EQ(after->name(), QStringLiteral("Inspector 3"));
}

TEST_F(PanelStatesTest, DamagedStatesOpenWithDefaultsOrOnAScreen)
{
    const QRect screen = mainScreenArea();
    // Each case stores a damaged value and names the pane and tab expected, with a piece of the
    // message that must be logged. A bad part does not spoil the rest: pane 9 becomes pane 0 while
    // tab 1 is kept, and a place off the screen still leaves pane 2 and tab 1 as stored.
    const struct
    {
        const char *name;
        QVariant states;
        PaneTab expected;
        const char *logged;
    } cases[] = {
        {"states no dictionary", QStringLiteral("garbage"), {0, 0}, "no dictionary"},
        {"a state no dictionary", QVariantMap{{QStringLiteral("Inspector 1"), 42}}, {0, 0}, "no dictionary"},
        {"pane out of range",
         QVariantMap{{QStringLiteral("Inspector 1"), QVariantMap{{PanelStatePaneKey, 9}, {PanelStateTabKey, 1}}}},
         {0, 1},
         "pane 9"},
        {"place off every screen",
         QVariantMap{{QStringLiteral("Inspector 1"),
                      QVariantMap{{PanelStatePaneKey, 2},
                                  {PanelStateTabKey, 1},
                                  {PanelStateWindowLocationKey, QStringLiteral("{-40000, -40000}")}}}},
         {2, 1},
         "off every screen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The old registry must go before the settings are written, because its destruction stores
        // the list of open panels and would overwrite the one set below.
        registry.reset();
        settings().setObject(c.states, InspectorStatesKey);
        settings().setObject(QVariantList{QStringLiteral("Inspector 1")}, OVVisibleInspectors);
        // The capture starts before the registry is made, so messages from its construction count
        // as well as those from startupPanels().
        const LogCapture log;
        registry = std::make_unique<PanelRegistry>();
        registry->startupPanels();
        ASSERT_EQ(registry->visiblePanelCount(), 1);
        const Panel *panel = registry->panels().first();
        EXPECT_EQ((PaneTab{panel->pane(), panel->tab()}), c.expected);
        EXPECT_TRUE(screen.contains(panel->window()->pos()));
        EXPECT_FALSE(log.linesContaining(QString::fromLatin1(c.logged)).isEmpty());
    }
}

TEST_F(PanelStatesTest, PanelsHiddenAtQuitOpenHiddenAtLaunchAndShowAsTheyWere)
{
    Panel *panel = registry->makeNewPanelAndShow(true);
    panel->goToPaneTab(CalendarInspectorPane, 2);
    registry->togglePanels();
    EventLoopTurn::finish();
    EXPECT_FALSE(panel->isVisible());

    registry.reset();
    registry = std::make_unique<PanelRegistry>();
    registry->setActiveDocument(&document);
    registry->startupPanels();
    // The count covers open panels whether or not they are on screen, so a panel that is open but
    // hidden counts as 1 here.
    ASSERT_EQ(registry->visiblePanelCount(), 1);
    Panel *again = registry->panels().first();
    EXPECT_FALSE(again->isVisible()) << "hidden at quit, hidden at launch";
    registry->togglePanels();
    EventLoopTurn::finish();
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ((PaneTab{again->pane(), again->tab()}), (PaneTab{CalendarInspectorPane, 2}));
    EXPECT_EQ(again->activeDocument(), &document) << "shown, it serves the active document";
}
