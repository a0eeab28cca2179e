/*
 * Checks the table that puts the selected elements on the layout's pages, and its two buttons for
 * all pages and the current page. A test arranges both elements on sets of 0-based page numbers,
 * acts on a row or button, then reads the sets back from the model and the check states from the
 * table. The rule behind most checks is that no selected element may end up on no page, so a row
 * whose removal would cause that is disabled.
 */
#include "ElementFixture.h"

#include "document/LayoutIntervalPage.h"
#include "model/UndoActionNames.h"
#include "panels/ElementLayoutPagesTab.h"

#include <QPushButton>
#include <QTreeWidget>

#include <set>

namespace {

// The six monthly pages of the fixture's layout, two elements selected.
class ElementLayoutPagesTest : public ElementPaneTest
{
protected:
    ElementLayoutPagesTest()
        : ElementPaneTest(4)
    {
        tab = panel->elementLayoutPagesTab();
    }

    // Pages are looked up by date, so the number is first turned into the date of its interval.
    LayoutIntervalPage *pageAt(int number) const
    {
        return layout->intervalPageForDate(layout->dateOfIntervalWithPageNumber(number));
    }

    // Puts the element on exactly these pages (0-based).
    void place(DisplayItem *item, const std::set<int> &numbers)
    {
        // Visits every page and not just the wanted ones, since the element must also leave pages
        // it stood on before, including any it was given when created.
        for (int number = 0; number < layout->layoutPageCount(); ++number) {
            if (numbers.contains(number))
                pageAt(number)->addDisplayItemsObject(item);
            else
                pageAt(number)->removeDisplayItemsObject(item);
        }
    }

    std::set<int> pagesOf(const DisplayItem *item) const
    {
        // Built from the pages' own contents, independent of the table, so a wrong row cannot hide
        // a wrong model.
        std::set<int> numbers;
        for (int number = 0; number < layout->layoutPageCount(); ++number) {
            if (pageAt(number)->containsDisplayItem(item))
                numbers.insert(number);
        }
        return numbers;
    }

    void arrange(const std::set<int> &firstPages, const std::set<int> &secondPages)
    {
        place(first, firstPages);
        place(second, secondPages);
        settle();
    }

    // The rows as the table shows them: check state, and whether enabled.
    Qt::CheckState shown(int row) const { return tab->table()->topLevelItem(row)->checkState(ElementLayoutPagesTab::ShownColumn); }
    // A disabled row is one the user cannot click; its check state still tells where the elements
    // stand.
    bool enabled(int row) const { return !tab->table()->topLevelItem(row)->isDisabled(); }

    ElementLayoutPagesTab *tab = nullptr;
};

} // namespace

TEST_F(ElementLayoutPagesTest, RowsShowWhetherAllSomeOrNoneOfTheSelectionStandOnThePage)
{
    // The first element is on rows 2 and 3, the second on row 3. Row 2 is therefore partly
    // checked, row 3 checked, and the others unchecked. Row 2 shows the number 3 because the table
    // counts from one.
    arrange({2, 3}, {3});
    ASSERT_EQ(tab->table()->topLevelItemCount(), 6);
    EXPECT_EQ(tab->table()->topLevelItem(2)->text(ElementLayoutPagesTab::NumberColumn), QStringLiteral("3"));
    EXPECT_EQ(tab->table()->topLevelItem(2)->text(ElementLayoutPagesTab::NameColumn), layout->nameOfInterval(2));
    const Qt::CheckState expected[] = {Qt::Unchecked, Qt::Unchecked, Qt::PartiallyChecked,
                                       Qt::Checked,   Qt::Unchecked, Qt::Unchecked};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(shown(row), expected[row]) << "row " << row;
    EXPECT_FALSE(enabled(3)) << "the second element stands on page 4 alone";
    // Clicking a partly checked row adds the missing element, so it cannot strand one and stays
    // enabled.
    EXPECT_TRUE(enabled(2));
    EXPECT_TRUE(enabled(0));
}

TEST_F(ElementLayoutPagesTest, ClickingAMixedRowPutsEveryElementOnThePageAsOneStepThatUndoRefreshes)
{
    arrange({2, 3}, {3});
    // Setting the item's check state stands in for a click on its box.
    tab->table()->topLevelItem(2)->setCheckState(ElementLayoutPagesTab::ShownColumn, Qt::Checked);
    EXPECT_EQ(pagesOf(second), (std::set<int>{2, 3}));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ShowOnLayoutPageActionName"));
    EXPECT_EQ(shown(2), Qt::Checked);
    EXPECT_TRUE(enabled(3)) << "now both stand on two pages";

    undo()->undo();
    // The model is back as soon as undo() returns, but the rows need the turn to catch up.
    turn();
    EXPECT_EQ(pagesOf(second), std::set<int>{3});
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(shown(2), Qt::PartiallyChecked);
    EXPECT_FALSE(enabled(3));

    undo()->redo();
    turn();
    EXPECT_EQ(shown(2), Qt::Checked);
}

TEST_F(ElementLayoutPagesTest, NoChangeLeavesAnySelectedElementOnNoPage)
{
    // One element on page 1 only, the other on pages 1 and 2: counting rows
    // over the whole selection would let page 1 go.
    arrange({0}, {0, 1});
    EXPECT_FALSE(enabled(0));
    // Calls the handler directly, past the disabled state of the row, so the refusal must come
    // from the handler as well.
    tab->clickRow(0);
    EXPECT_EQ(pagesOf(first), std::set<int>{0});
    EXPECT_FALSE(undo()->canUndo());

    tab->clickRow(1);
    EXPECT_EQ(pagesOf(first), (std::set<int>{0, 1})) << "a mixed row adds";
    EXPECT_TRUE(enabled(0));
    // Both elements now stand on {0, 1}, so the row is fully checked and a click removes both,
    // leaving {1}.
    tab->clickRow(0);
    EXPECT_EQ(pagesOf(first), std::set<int>{1});
    EXPECT_EQ(pagesOf(second), std::set<int>{1});
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("RemoveFromLayoutPageActionName"));
    EXPECT_FALSE(enabled(1)) << "the last page of both";
}

TEST_F(ElementLayoutPagesTest, TheCommandsPutTheSelectionOnAllPagesOrOnlyTheCurrentOne)
{
    layout->setCurrentPage(1);
    // Neither element stands on page 1, so the command has to add that page as well as remove the
    // others.
    arrange({0, 4}, {5});
    tab->currentPageButton()->click();
    EXPECT_EQ(pagesOf(first), std::set<int>{1});
    EXPECT_EQ(pagesOf(second), std::set<int>{1});
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ShowOnlyOnCurrentLayoutPageActionName"));
    EXPECT_FALSE(enabled(1));

    tab->allPagesButton()->click();
    EXPECT_EQ(pagesOf(first), (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ShowOnAllLayoutPagesActionName"));
    // One undo for each button, which brings back the differing sets of {0, 4} and {5}; row 4 then
    // holds the first element alone.
    undo()->undo();
    undo()->undo();
    turn();
    EXPECT_EQ(pagesOf(first), (std::set<int>{0, 4}));
    EXPECT_EQ(shown(4), Qt::PartiallyChecked);
}

TEST_F(ElementLayoutPagesTest, WithNothingSelectedEveryRowIsOffAndDisabled)
{
    document.setSelectedDisplayItems({});
    turn();
    for (int row = 0; row < tab->table()->topLevelItemCount(); ++row) {
        EXPECT_EQ(shown(row), Qt::Unchecked);
        EXPECT_FALSE(enabled(row));
    }
    EXPECT_FALSE(tab->allPagesButton()->isEnabled());
}
