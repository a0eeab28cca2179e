/*
 * Checks that editing a day of the week in two selected month grids changes both as one undoable
 * step, and that a grid's last shown day stays. The edits go first through GridWeekDayRows built
 * on the grids, then through the table and the tab, which follow the controller's selection.
 * Renaming in the table has to pass a warning, which the last test runs alone on a clock it moves
 * by hand. Results are read back from the grids' own days.
 */
#include "document/LayoutFixture.h"

#include "grids/GridWeekDay.h"
#include "panels/GridStartDateTab.h"
#include "panels/GridWeekDayRows.h"
#include "panels/GridWeekDayTable.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/WeekDayNamesWarning.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/ScopedKeyModifiers.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Numbered as GridWeekDay::dayOfWeek() and the rows number them, with Sunday as 0.
constexpr int Sunday = 0;
constexpr int Monday = 1;
constexpr int Tuesday = 2;

// Gives null for a day the grid lacks. The tests dereference the result directly, so ask for days
// that are there.
GridWeekDay *dayOf(const Grid &grid, int dayOfWeek)
{
    for (GridWeekDay *day : grid.internal_days())
        if (day->dayOfWeek() == dayOfWeek)
            return day;
    return nullptr;
}

// Two month grids on every page, both selected.
class GridWeekDayRowsTest : public LayoutTest
{
protected:
    GridWeekDayRowsTest()
    {
        first = newGrid();
        second = newGrid();
        controller.setDocument(&document);
        document.setSelectedDisplayItems({first, second});
        // A day takes its name when first asked; done here, before any history.
        for (const Grid *grid : {first, second})
            for (GridWeekDay *day : grid->internal_days())
                day->name();
        settle();
    }

    Grid *newGrid()
    {
        auto *grid = context()->insertNewObject<Grid>(GridEntity);
        layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
        // The type is set before the setup, so that setupAfterInsert() already works on a month
        // grid.
        grid->setGridType(Grid::MonthGridType);
        grid->setupAfterInsert();
        return grid;
    }

    // Only the listed days of the week shown in `grid`.
    void showOnly(Grid &grid, const QList<int> &days)
    {
        // Sets the days directly, not through GridWeekDayRows, so the rule about the last shown
        // day plays no part here. Days not listed are hidden.
        for (GridWeekDay *day : grid.internal_days())
            day->setShown(days.contains(day->dayOfWeek()));
        settle();
    }

    // The day must have a row, because the search result is dereferenced as it is. The reference
    // points into `rows`, so pass a list that outlives it, not a temporary.
    static const GridWeekDayRows::Row &rowOf(const QList<GridWeekDayRows::Row> &rows, int dayOfWeek)
    {
        return *std::find_if(rows.begin(), rows.end(), [dayOfWeek](const auto &row) { return row.dayOfWeek == dayOfWeek; });
    }

    Grid *first = nullptr;
    Grid *second = nullptr;
    PanelActiveDocumentController controller;
};

TEST_F(GridWeekDayRowsTest, ARowChangesThatDayOfEveryGridAsOneStep)
{
    GridWeekDayRows rows({first, second});
    // Every case starts from the state the undo of the one before restored, for example "Monday"
    // to "Lundi" and back to "Monday". The name reader casts const away because name() may still
    // have to fill in the name.
    const struct
    {
        std::function<void()> change;
        std::function<QVariant(const GridWeekDay &)> read;
        QVariant before;
        QVariant after;
        QString undoName;
    } cases[] = {
        {[&] { rows.setName(Monday, QStringLiteral("Lundi")); },
         [](const GridWeekDay &day) { return QVariant(const_cast<GridWeekDay &>(day).name()); }, QStringLiteral("Monday"),
         QStringLiteral("Lundi"), QStringLiteral("Rename Day")},
        {[&] { rows.setShown(Monday, false); }, [](const GridWeekDay &day) { return QVariant(day.shown()); }, true, false,
         QStringLiteral("Show or Hide Day")},
        {[&] { rows.setStarts(Monday, true); }, [](const GridWeekDay &day) { return QVariant(day.starts()); }, false, true,
         QStringLiteral("Change First Day of Week")},
    };
    for (const auto &[change, read, before, after, undoName] : cases) {
        SCOPED_TRACE(undoName.toStdString());
        ASSERT_EQ(read(*dayOf(*first, Monday)), before);
        change();
        EventLoopTurn::finish();
        EXPECT_EQ(read(*dayOf(*first, Monday)), after);
        EXPECT_EQ(read(*dayOf(*second, Monday)), after);
        // Tuesday is compared between the grids, not with an earlier value: a change that reached
        // it in one grid alone shows up here.
        EXPECT_EQ(read(*dayOf(*first, Tuesday)), read(*dayOf(*second, Tuesday)));
        EXPECT_EQ(undo()->undoActionName(), undoName);
        undo()->undo();
        EventLoopTurn::finish();
        EXPECT_EQ(read(*dayOf(*first, Monday)), before);
        EXPECT_EQ(read(*dayOf(*second, Monday)), before);
        // An empty history after one undo shows that both grids were changed in a single step.
        EXPECT_FALSE(undo()->canUndo());
    }
}

// One grid shows only Monday, the other Monday and Tuesday: Monday cannot
// be hidden (the first grid would show nothing), Tuesday can.
TEST_F(GridWeekDayRowsTest, TheLastShownDayOfAnyGridCannotBeHidden)
{
    showOnly(*first, {Monday});
    showOnly(*second, {Monday, Tuesday});
    GridWeekDayRows rows({first, second});
    const QList<GridWeekDayRows::Row> shown = rows.rows();
    EXPECT_FALSE(rowOf(shown, Monday).canHide);
    EXPECT_TRUE(rowOf(shown, Tuesday).canHide);
    // Tuesday is hidden in the first grid and shown in the second, so the row has no single value
    // to give.
    EXPECT_TRUE(isBindingMarker(rowOf(shown, Tuesday).shown, BindingMarker::MultipleValues));

    // A refused change returns false and leaves both the day and the history as they were. Tuesday
    // goes through, since each grid still shows Monday afterwards.
    EXPECT_FALSE(rows.setShown(Monday, false));
    EXPECT_TRUE(dayOf(*first, Monday)->shown());
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_TRUE(rows.setShown(Tuesday, false));
    EventLoopTurn::finish();
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Show or Hide Day"));
    EXPECT_FALSE(dayOf(*second, Tuesday)->shown());

    // The table shows the guard as a row that takes no click.
    GridWeekDayTable table(controller);
    // Looks the row up by its day, so the test does not depend on the order of the rows; -1 means
    // the day has none.
    const auto rowIndex = [&table](int dayOfWeek) {
        for (int index = 0; index < table.rowCount(); ++index)
            if (table.rows().rows()[index].dayOfWeek == dayOfWeek)
                return index;
        return -1;
    };
    EXPECT_FALSE(table.item(rowIndex(Monday), GridWeekDayTable::ShownColumn)->flags().testFlag(Qt::ItemIsEnabled));
    // Sunday is hidden in both grids, but its row stays enabled: the guard stops hiding the last
    // day, not showing another.
    EXPECT_TRUE(table.item(rowIndex(Sunday), GridWeekDayTable::ShownColumn)->flags().testFlag(Qt::ItemIsEnabled));

    // Without grids there are no rows.
    document.setSelectedDisplayItems({});
    settle();
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_FALSE(table.isEnabled());
}

TEST_F(GridWeekDayRowsTest, TableTicksReachBothGridsAndNamesWaitForTheWarning)
{
    ScriptedPrompter prompter;
    const ScopedPrompter answers(prompter);
    GridStartDateTab tab(controller);
    GridWeekDayTable *table = tab.weekDayTable();
    tab.show();
    ASSERT_EQ(table->rowCount(), 7);
    // One list is kept, so that begin() and end() below belong to the same container and their
    // distance is the table row.
    const QList<GridWeekDayRows::Row> rows = table->rows().rows();
    const int mondayRow = int(std::find_if(rows.begin(), rows.end(), [](const auto &row) { return row.dayOfWeek == Monday; })
                              - rows.begin());

    table->item(mondayRow, GridWeekDayTable::ShownColumn)->setCheckState(Qt::Unchecked);
    settle();
    EXPECT_FALSE(dayOf(*first, Monday)->shown());
    EXPECT_FALSE(dayOf(*second, Monday)->shown());

    // Cancel refuses the edit; OK lets it and the next one go on without asking.
    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    const QModelIndex name = table->model()->index(mondayRow, GridWeekDayTable::NameColumn);
    // F2 edits the current cell, so the name must be made current first. An editor that opens is a
    // QLineEdit inside the viewport; finding none means the edit was refused.
    table->setCurrentIndex(name);
    QTest::keyClick(table, Qt::Key_F2);
    EXPECT_EQ(table->viewport()->findChild<QLineEdit *>(), nullptr);
    prompter.answerAlertWithButton(QStringLiteral("OK"));
    QTest::keyClick(table, Qt::Key_F2);
    EXPECT_NE(table->viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(prompter.alerts().size(), 2u);
    EXPECT_EQ(prompter.alerts()[0].messageText,
              QStringLiteral("A new name does not change the day the week starts on."));
    // Sets the item's text instead of typing into the open editor; the new name must still reach
    // the second grid.
    table->item(mondayRow, GridWeekDayTable::NameColumn)->setText(QStringLiteral("Mo."));
    settle();
    EXPECT_EQ(dayOf(*second, Monday)->name(), QStringLiteral("Mo."));

    // The calendar's names come back with the button.
    QTest::mouseClick(tab.syncNamesButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(dayOf(*first, Monday)->name(), QStringLiteral("Monday"));
    EXPECT_EQ(dayOf(*second, Monday)->name(), QStringLiteral("Monday"));
}

TEST(WeekDayNamesWarning, AnOkIsRememberedForSixMinutesForItsPlaceOnly)
{
    ScriptedPrompter prompter;
    const ScopedPrompter answers(prompter);
    // The warning reads this variable through its second function, so adding to it moves time
    // without waiting.
    auto now = std::chrono::steady_clock::time_point{};
    int shownWeekStart = 0;
    WeekDayNamesWarning warning([&] { ++shownWeekStart; }, [&] { return now; });

    prompter.answerAlert(AlertAnswer::First);
    EXPECT_TRUE(warning.allowEditing(QStringLiteral("gridWeekdayNames")));
    // 359 seconds after the OK is just inside the six minutes, so no alert comes up and no answer
    // is queued for one.
    now += std::chrono::seconds(359);
    EXPECT_TRUE(warning.allowEditing(QStringLiteral("gridWeekdayNames")));
    prompter.answerAlert(AlertAnswer::Second);
    // The OK given for the grid does not count for another place, so this asks. The second answer
    // refuses the edit and calls the first function once.
    EXPECT_FALSE(warning.allowEditing(QStringLiteral("preferences")));
    EXPECT_EQ(shownWeekStart, 1);
    // Now 361 seconds have passed since the OK, so it asks again. The use at 359 seconds did not
    // renew it, or just two seconds would have passed. That makes three alerts: at 0, 359 and 361
    // seconds.
    now += std::chrono::seconds(2);
    prompter.answerAlert(AlertAnswer::Third);
    EXPECT_FALSE(warning.allowEditing(QStringLiteral("gridWeekdayNames")));
    EXPECT_EQ(prompter.alerts().size(), 3u);
    EXPECT_EQ(prompter.unansweredCount(), 0);
}

} // namespace
