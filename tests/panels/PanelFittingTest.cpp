#include "PanelFixture.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/DisplayStyle.h"
#include "panels/BoundColorWell.h"
#include "panels/BoundSlider.h"
#include "panels/CalendarNamesTab.h"
#include "panels/CalendarNamesTable.h"
#include "panels/DayDisplayTab.h"
#include "panels/PanelTabPage.h"
#include "panels/PanelTabView.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

using PanelFittingTest = PanelTest;

// Lets the posted layout requests run, as the event loop does.
void settleLayouts()
{
    for (int turn = 0; turn < 3; ++turn) {
        EventLoopTurn::finish();
        QCoreApplication::processEvents();
    }
}

// The widget's frame in the panel window's coordinates.
QRect inWindow(const QWidget &widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

} // namespace

// A panel opened on the Names tab before any document is active, as at
// launch: when the document arrives, both lists show every name and the
// buttons stand under them, inside the panel.
TEST_F(PanelFittingTest, ThePanelRefitsWhenADocumentArrivesAfterItOpened)
{
    registry->setActiveDocument(nullptr);
    Panel *panel = registry->makeNewPanelAndShow(true);
    panel->goToPaneTab(CalendarInspectorPane, 3);
    panel->window()->move(100, 40);
    settleLayouts();
    const int empty = panel->window()->height();

    registry->setActiveDocument(&document);
    settleLayouts();
    CalendarNamesTab *names = panel->calendarNamesTab();
    const auto *months = names->findChild<CalendarNamesTable *>(QStringLiteral("monthNames"));
    ASSERT_EQ(months->rowCount(), 12);
    EXPECT_GT(panel->window()->height(), empty);
    EXPECT_GE(months->viewport()->height(), months->verticalHeader()->length()) << "every month shows";
    const QRect lists = inWindow(*months).united(inWindow(*names->findChild<CalendarNamesTable *>(QStringLiteral("weekDayNames"))));
    for (const QPushButton *button : names->findChildren<QPushButton *>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(inWindow(*button).top(), lists.bottom()) << "under the lists";
        EXPECT_LE(inWindow(*button).bottom(), panel->window()->height()) << "inside the panel";
    }
}

// Star-shaped days add the rows of their points and depth: the panel grows
// at once, and every control keeps the height it needs.
TEST_F(PanelFittingTest, ThePanelRefitsWhenRowsOfItsTabAppear)
{
    auto *grid = context()->insertNewObject<Grid>(MonthGridEntity);
    layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
    grid->setupAfterInsert();
    const QList<DisplayStyle *> masters{grid->masterInIntervalDisplayStyle(), grid->masterOutOfIntervalDisplayStyle()};
    for (DisplayStyle *style : masters)
        style->setShape(DisplayStyle::RectangleShape);
    document.setSelectedDisplayItems({grid});
    Panel *panel = registry->makeNewPanelAndShow(true);
    panel->window()->move(100, 40);
    panel->goToPaneTab(DayInspectorPane, 0);
    settleLayouts();
    DayDisplayTab *display = panel->dayDisplayTab();
    ASSERT_FALSE(display->starDepthSlider()->isVisible());
    const int before = panel->window()->height();

    for (DisplayStyle *style : masters)
        style->setShape(DisplayStyle::StarShape);
    settleLayouts();
    ASSERT_TRUE(display->starDepthSlider()->isVisible());
    EXPECT_GT(panel->window()->height(), before);
    for (const BoundColorWell *well : {display->frameColorWell(), display->textColorWell()})
        EXPECT_GE(well->height(), well->minimumSizeHint().height()) << "not squashed";
    EXPECT_LE(inWindow(*display->applyFromCalendarButton()).bottom(), panel->window()->height());
}

// A panel whose top is near the screen's bottom: it ends on the screen, and
// its lists scroll with the buttons under them, inside the panel.
TEST_F(PanelFittingTest, ThePanelEndsOnTheScreen)
{
    Panel *panel = registry->makeNewPanelAndShow(true);
    const QRect screen = panel->window()->screen()->availableGeometry();
    panel->window()->move(100, screen.bottom() - 300);
    panel->goToPaneTab(CalendarInspectorPane, 3);
    settleLayouts();
    EXPECT_LE(panel->window()->frameGeometry().bottom(), screen.bottom());
    CalendarNamesTab *names = panel->calendarNamesTab();
    const auto *months = names->findChild<CalendarNamesTable *>(QStringLiteral("monthNames"));
    EXPECT_TRUE(months->verticalScrollBar()->isVisible()) << "the list scrolls";
    for (const QPushButton *button : names->findChildren<QPushButton *>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(inWindow(*button).top(), inWindow(*months).bottom()) << "under the list";
        EXPECT_LE(inWindow(*button).bottom(), panel->window()->height()) << "inside the panel";
    }
}
