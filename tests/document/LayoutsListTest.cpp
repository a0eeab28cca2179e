/*
 * Drives the layouts controller through adding, renaming, switching, removing and undoing, and
 * compares the list after each step as one line of text. Tests start from a single layout titled
 * Monthly with nothing to undo. The list is ordered by title, so a new or renamed layout may
 * change its row, and tests that need a row or a menu position depend on that order. Turns of the
 * event loop are finished between edits and before checks where deferred work has to be done
 * first.
 */
#include "LayoutFixture.h"

#include "document/CalendarLayoutArrayController.h"
#include "document/LayoutRenameSheet.h"
#include "elements/tokens/ScopedPanelServices.h"
#include "support/OneUndoStep.h"
#include "support/RecordingPanelServices.h"

#include <QLineEdit>
#include <QMenu>

namespace {

class LayoutsListTest : public LayoutTest
{
protected:
    LayoutsListTest()
    {
        // Settled afterwards, so this title is not an undoable edit; the test of the last layout
        // relies on an empty undo stack.
        layout->setTitle(QStringLiteral("Monthly"));
        settle();
    }

    // The listed titles in order, the current one starred.
    std::string snapshot() const
    {
        QStringList rows;
        for (const CalendarLayout *listed : list.arrangedObjects())
            rows << (listed == list.currentLayout() ? QStringLiteral("*") : QString()) + listed->title();
        return rows.join(QLatin1Char('|')).toStdString();
    }

    // Relies on adding to make the new layout current. The title is set after that, so the layout
    // may move to another row; callers that need a clean undo stack settle afterwards.
    CalendarLayout *addLayoutTitled(const QString &title)
    {
        list.addCalendarLayout();
        list.currentLayout()->setTitle(title);
        return list.currentLayout();
    }

    // Bound once the base fixture has built the document, which owns the controller's context for
    // the whole test.
    CalendarLayoutArrayController &list = *document.layoutsController();
};

} // namespace

TEST_F(LayoutsListTest, EachChangeOfTheListIsOneNamedUndoStep)
{
    using Edit = NamedEdit<CalendarLayoutArrayController>;
    expectEachEditOneUndoStep<CalendarLayoutArrayController>(
        *undo(), list,
        {Edit{"AddLayoutActionName", [](auto &list) { list.addCalendarLayout(); }},
         Edit{"CalendarLayoutChangeTitleActionName",
              [](auto &list) { list.setData(list.index(0), QStringLiteral("Zebra"), Qt::EditRole); }},
         Edit{"ChangeLayoutActionName", [](auto &list) { list.changeCalendarLayout(1); }},
         Edit{"RemoveLayoutActionName", [](auto &list) { list.removeCalendarLayout(); }}},
        [this] { settle(); }, [this] { return snapshot(); });
    // From *Monthly: adding gives Monthly|*Monthly 2, renaming row 0 gives *Monthly 2|Zebra,
    // switching to row 1 makes Zebra current, and removing it leaves this one.
    EXPECT_EQ(snapshot(), "*Monthly 2");
}

TEST_F(LayoutsListTest, ANewLayoutTakesTheCurrentPageSetUpAndOpensTheLayoutInspector)
{
    RecordingPanelServices inspectors;
    // Declared after the recorder, so it is destroyed first and the recorder outlives its
    // installation.
    const ScopedPanelServices installed(inspectors);
    layout->setWidth(500);
    layout->setHeight(700);
    list.addCalendarLayout();
    CalendarLayout *added = list.currentLayout();
    // Without a new layout the comparisons below would set the layout against itself and pass.
    ASSERT_NE(added, layout);
    EXPECT_EQ(added->title(), QStringLiteral("Monthly 2"));
    EXPECT_EQ(added->width(), 500);
    EXPECT_EQ(added->height(), 700);
    EXPECT_EQ(added->printInfoData(), layout->printInfoData());
    EXPECT_EQ(added->layoutPageCount(), layout->layoutPageCount());
    // Compares the whole vector, so a second request would fail as well.
    EXPECT_EQ(inspectors.requests,
              (std::vector<RecordingPanelServices::PaneRequest>{{CalendarInspectorPane, 1, InspectorShow::IfVisible}}));
}

TEST_F(LayoutsListTest, RemovingSelectsTheFollowingLayoutOrTheNewLast)
{
    // Each case starts from A|B|*C|Monthly. Removing A selects B, which moves up into its row;
    // Monthly has nothing after it, so C, the new last, is selected.
    const struct
    {
        const char *removed;
        std::string after;
    } cases[] = {{"A", "*B|C|Monthly"}, {"C", "A|B|*Monthly"}, {"Monthly", "A|B|*C"}};
    addLayoutTitled(QStringLiteral("A"));
    addLayoutTitled(QStringLiteral("B"));
    addLayoutTitled(QStringLiteral("C"));
    settle();
    for (const auto &removal : cases) {
        SCOPED_TRACE(removal.removed);
        const std::string before = snapshot();
        const qsizetype row = std::find_if(list.arrangedObjects().cbegin(), list.arrangedObjects().cend(),
                                           [&](const CalendarLayout *l) { return l->title() == removal.removed; })
            - list.arrangedObjects().cbegin();
        list.changeCalendarLayout(int(row));
        list.removeCalendarLayout();
        EXPECT_EQ(snapshot(), removal.after);
        // Undone in reverse order, first the removal and then the switch before it, so the next
        // case finds the same list.
        undo()->undo();
        undo()->undo();
        EventLoopTurn::finish();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(LayoutsListTest, TheLastLayoutIsNeverRemoved)
{
    EXPECT_FALSE(list.validateMenuItem(RemoveLayoutTag));
    // Called directly, past the disabled menu item: the controller itself must refuse, and leave
    // no undo step.
    list.removeCalendarLayout();
    EXPECT_EQ(snapshot(), "*Monthly");
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(LayoutsListTest, NextAndPreviousWrapRoundAtTheEnds)
{
    addLayoutTitled(QStringLiteral("A"));
    EXPECT_EQ(snapshot(), "*A|Monthly");
    list.changeToNextLayout();
    EXPECT_EQ(snapshot(), "A|*Monthly");
    // Monthly is the last row here, so next goes to the first; below, previous goes from the first
    // row back to the last.
    list.changeToNextLayout();
    EXPECT_EQ(snapshot(), "*A|Monthly");
    list.changeToPreviousLayout();
    EXPECT_EQ(snapshot(), "A|*Monthly");
}

TEST_F(LayoutsListTest, TheMenuListsTheLayoutsByTitleAndFollowsARenameThroughTheSheet)
{
    addLayoutTitled(QStringLiteral("Weekly"));
    QMenu *menu = list.layoutMenu(nullptr);
    // Read as the menu shows them when it opens.
    const auto items = [this, menu] {
        // Filled anew on each call, so a rename since the last call shows.
        list.fillLayoutMenu(*menu);
        QStringList texts;
        // An entry reads as a star if checked, its text, a colon and its number, then a dash if
        // disabled. Layouts carry their row as the number, as in *Weekly:1.
        for (const QAction *action : menu->actions())
            texts << QStringLiteral("%1%2:%3%4")
                         .arg(action->isChecked() ? QStringLiteral("*") : QString(), action->text())
                         .arg(action->data().toInt())
                         .arg(action->isEnabled() ? QString() : QStringLiteral("-"));
        return texts.join(QLatin1Char('|'));
    };
    EXPECT_EQ(items(), QStringLiteral("Monthly:0|*Weekly:1|:-100|New Layout from Template…:-4|New Layout:-3|"
                                      "Remove Layout:-1|:-100|Save Layout as Template…:-5"));

    list.renameCalendarLayout();
    ASSERT_TRUE(list.renameSheet()->isVisible());
    EXPECT_EQ(list.renameSheet()->nameTextField()->text(), QStringLiteral("Weekly"));
    list.renameSheet()->nameTextField()->setText(QStringLiteral("Agenda"));
    list.renameOk();
    EXPECT_FALSE(list.renameSheet()->isVisible());
    // Agenda sorts before Monthly, so the renamed layout moves from row 1 to row 0 and the numbers
    // follow.
    EXPECT_TRUE(items().startsWith(QStringLiteral("*Agenda:0|Monthly:1|")));

    // Cancel, or an empty name, leaves the title.
    for (const auto &[text, ok] : {std::pair{QStringLiteral("Other"), false}, std::pair{QStringLiteral("  "), true}}) {
        list.renameCalendarLayout();
        list.renameSheet()->nameTextField()->setText(text);
        // Other is cancelled; the two blanks are confirmed but count as an empty name.
        ok ? list.renameOk() : list.renameCancel();
        EXPECT_EQ(list.currentLayout()->title(), QStringLiteral("Agenda"));
    }

    // Choosing an item switches.
    menu->actions().at(1)->trigger();
    // The menu still holds the entries of the last fill, where position 1 was Monthly.
    EXPECT_EQ(snapshot(), "Agenda|*Monthly");
    // Made without a parent, so the test has to delete it.
    delete menu;
}

TEST_F(LayoutsListTest, AnUntitledLayoutIsListedWithAndKeepsATitleFromItsPlace)
{
    addLayoutTitled(QStringLiteral("Z"));
    settle();
    {
        // Keeps the clearing of the title off the undo stack, so the last check speaks only for
        // the title given in its place.
        const UndoRegistrationPause quiet(context());
        layout->setTitle(QString());
    }
    EXPECT_EQ(snapshot(), "Layout 1|*Z");
    EXPECT_EQ(layout->title(), QStringLiteral("Layout 1"));
    // Lets deferred work run first, so that an undo step registered late would be seen.
    EventLoopTurn::finish();
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(LayoutsListTest, UndoingAnotherEditOfARemovedLayoutLeavesTheListWhole)
{
    CalendarLayout *added = addLayoutTitled(QStringLiteral("A"));
    settle();
    added->setBackgroundColorMode(1);
    EventLoopTurn::finish();
    list.removeCalendarLayout();
    EventLoopTurn::finish();
    // Brings the removed layout back; the second undo then reverts the colour mode on that same
    // object, which the test still reaches through its old pointer.
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(snapshot(), "*A|Monthly");
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(added->backgroundColorMode(), 0);
}
