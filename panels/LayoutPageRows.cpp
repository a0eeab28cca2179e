/*
 * Works out, for each existing page of a layout, how much of the selection it holds and whether a
 * click on its row is allowed. This takes two passes, because whether an element may leave a page
 * depends on how many pages show it in total.
 */
#include "panels/LayoutPageRows.h"

#include "document/CalendarLayout.h"
#include "document/LayoutIntervalPage.h"
#include "elements/items/DisplayItem.h"

#include <QHash>

QList<LayoutPageRow> layoutPageRows(const CalendarLayout &layout, const QList<DisplayItem *> &selection)
{
    QList<LayoutPageRow> rows;
    QHash<const DisplayItem *, int> pagesShowing;
    const int count = layout.layoutPageCount();
    for (int number = 0; number < count; ++number) {
        LayoutIntervalPage *page = layout.intervalPageForDate(layout.dateOfIntervalWithPageNumber(number));
        // Skipped pages make row index and page number differ: with page 1 missing, row 1 is page
        // 2. Use pageNumber, not the index.
        if (!page)
            continue;
        int onPage = 0;
        for (const DisplayItem *item : selection) {
            if (page->containsDisplayItem(item)) {
                ++onPage;
                ++pagesShowing[item];
            }
        }
        LayoutPageRow row;
        row.pageNumber = number;
        row.pageName = layout.nameOfInterval(number);
        row.page = page;
        // The order of the tests matters for an empty selection, where onPage and the size are
        // both 0: it counts as none, not all.
        row.shown = onPage == 0                    ? LayoutPageRow::NoneShown
                    : onPage == selection.size() ? LayoutPageRow::AllShown
                                                 : LayoutPageRow::SomeShown;
        rows.append(row);
    }
    for (LayoutPageRow &row : rows) {
        if (selection.isEmpty()) {
            row.enabled = false;
            continue;
        }
        // Adding never strands an element; taking the page away strands
        // every element this is the last page of.
        row.enabled = row.clickShows();
        if (!row.enabled) {
            // An element on pages 0 and 2 counts 2 and may leave either; one with a count of 1
            // blocks the row for the whole selection.
            row.enabled = std::all_of(selection.begin(), selection.end(),
                                      [&](const DisplayItem *item) { return pagesShowing.value(item) > 1; });
        }
    }
    return rows;
}

void showOnLayoutPage(LayoutIntervalPage &page, const QList<DisplayItem *> &selection, bool shown)
{
    for (DisplayItem *item : selection) {
        if (shown)
            page.addDisplayItemsObject(item);
        else
            page.removeDisplayItemsObject(item);
    }
}
