/*
 * Checks how open panels react when the program around them changes: the show/hide toggle, the
 * setting for titles on the pane buttons, and the document that is active. The tests drive the
 * fixture's registry or the settings, let the event loop turn where a change arrives late, then
 * read the panels' state back. The registry hands its active document to the panels, and each
 * panel's controller passes undo grouping and updates on to that document. The last test follows
 * the native window parent that comes with it.
 */
#include "PanelFixture.h"

#include "panels/PanelHeaderButton.h"

#include <QSignalSpy>
#include <QWindow>

namespace {

using PanelSettingsTest = PanelTest;

} // namespace

TEST_F(PanelSettingsTest, HidingAndShowingThePanelsKeepsTheirPanesAndLetsTheDocumentGo)
{
    Panel *first = registry->makeNewPanelAndShow(true);
    Panel *second = registry->makeNewPanelAndShow(true);
    second->goToPaneTab(DayInspectorPane, 1);
    EventLoopTurn::finish();

    registry->togglePanels();
    EventLoopTurn::finish();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    // A hidden panel stays open but serves no document. Showing it again gives the document back,
    // while the pane and tab chosen before hiding are unchanged.
    EXPECT_EQ(second->activeDocument(), nullptr);
    EXPECT_EQ(registry->frontPanel(), nullptr);

    registry->togglePanels();
    EventLoopTurn::finish();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->activeDocument(), &document);
    EXPECT_EQ((PaneTab{second->pane(), second->tab()}), (PaneTab{DayInspectorPane, 1}));
}

TEST_F(PanelSettingsTest, ThePaneButtonsShowTitlesWhileTheSettingSaysSo)
{
    Panel *panel = registry->makeNewPanelAndShow(true);
    EXPECT_FALSE(panel->paneButton(0)->showTitle());
    settings().setBool(true, OVShowInspectorTitles);
    EventLoopTurn::finish();
    for (int pane = 0; pane < PanelPaneCount; ++pane)
        EXPECT_TRUE(panel->paneButton(pane)->showTitle()) << pane;
    settings().setBool(false, OVShowInspectorTitles);
    EventLoopTurn::finish();
    EXPECT_FALSE(panel->paneButton(4)->showTitle());
}

TEST_F(PanelSettingsTest, TheActiveDocumentControllerActsOnItsDocumentOnly)
{
    Panel *panel = registry->makeNewPanelAndShow(true);
    PanelActiveDocumentController &controller = panel->activeDocumentController();
    DisplayItem *element = newElement();
    settle();

    controller.beginUndoGrouping();
    element->setWidth(70);
    element->setHeight(30);
    controller.endUndoGrouping();
    EventLoopTurn::finish();
    undo()->undo();
    EXPECT_NE(element->width(), 70);
    EXPECT_NE(element->height(), 30);
    // One undo took back both width and height and left nothing to undo, so the grouping joined
    // the two changes.
    EXPECT_FALSE(undo()->canUndo()) << "the two changes were one step";

    const QSignalSpy update(&document, &CalendarDocument::panelsNeedUpdate);
    controller.updatePanels();
    EXPECT_EQ(update.count(), 1);

    // With no active document the controller's calls do nothing: the signal count stays at 1 and
    // the undo stack stays empty.
    registry->setActiveDocument(nullptr);
    controller.beginUndoGrouping();
    controller.endUndoGrouping();
    controller.processChanges();
    controller.updatePanels();
    EXPECT_EQ(update.count(), 1);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(PanelSettingsTest, APanelIsAToolWindowThatStaysWithTheActiveDocumentsWindow)
{
    QWidget documentWindow;
    documentWindow.show();
    Panel *panel = registry->makeNewPanelAndShow(true);
    const Qt::WindowFlags flags = panel->window()->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(panel->window()->testAttribute(Qt::WA_ShowWithoutActivating));

    registry->setActiveDocument(&document, &documentWindow);
    // windowHandle() is null until the native window exists, so the test stops here rather than
    // read the transient parent through a null pointer.
    ASSERT_NE(panel->window()->windowHandle(), nullptr);
    EXPECT_EQ(panel->window()->windowHandle()->transientParent(), documentWindow.windowHandle());
    Panel *later = registry->makeNewPanelAndShow(true);
    EXPECT_EQ(later->window()->windowHandle()->transientParent(), documentWindow.windowHandle());
    registry->setActiveDocument(nullptr);
    EXPECT_EQ(panel->window()->windowHandle()->transientParent(), nullptr);
}
