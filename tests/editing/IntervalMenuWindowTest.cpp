/*
 * Checks which pages the interval pop-up lists for a calendar layout. The first test asks for the
 * list directly, with layouts short enough to be listed whole and longer ones cut to a stretch
 * around the current page. The second checks the button that shows such a stretch as tagged rows,
 * and when it builds them anew.
 */
#include "support/CalendarDocumentFixture.h"

#include "editing/window/IntervalMenuWindow.h"
#include "editing/window/OVIntervalNamesPopUpButton.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

QList<int> numbersOf(const IntervalMenuWindow &window)
{
    QList<int> numbers;
    for (const IntervalMenuWindow::Page &page : window.pages)
        numbers.append(page.number);
    return numbers;
}

// Both ends are included: range(11, 47) has 47 - 11 + 1 = 37 numbers. last must not be less than
// first - 1, or the size would be negative.
QList<int> range(int first, int last)
{
    QList<int> numbers(last - first + 1);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

struct WindowCase
{
    const char *name;
    int months;
    int interval;
    // Negative: counted from the last page.
    int currentPage;
    int firstListed;
    // Negative: counted from the last page.
    int lastListed;
    bool earlier;
    bool later;
};

} // namespace

// In the monthly cases beyond 36 pages the list starts 18 pages before the current one, but not
// before 0, and reaches 36 further, but not past the end. Page 29 gives 11 to 47, page 1 gives 0
// to 36 and page 59 gives 41 to 59. The daily cases follow the same pattern with 20 and 40.
TEST(IntervalMenuWindow, ListsAShortLayoutWholeAndALongOneAroundItsCurrentPage)
{
    const WindowCase cases[] = {
        {"12 months, first page", 12, 0, 0, 0, 11, false, false},
        {"12 months, middle page", 12, 0, 5, 0, 11, false, false},
        {"12 months, last page", 12, 0, 11, 0, 11, false, false},
        {"exactly 36 months", 36, 0, 20, 0, 35, false, false},
        {"60 months, 30th page", 60, 0, 29, 11, 47, true, true},
        {"60 months, second page", 60, 0, 1, 0, 36, false, true},
        {"60 months, last page", 60, 0, 59, 41, 59, true, false},
        {"daily, last page", 3, 2, -1, -21, -1, true, false},
        {"daily, first page", 3, 2, 0, 0, 40, false, true},
    };
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CalendarDocument> document = calendarDocument(c.months, c.interval);
        CalendarLayout *layout = document->currentLayout();
        const int count = layout->layoutPageCount();
        // A negative number is added to the page count, so -1 becomes the last page. The daily
        // cases use this because the table does not state how many pages they have.
        layout->setCurrentPage(c.currentPage < 0 ? count + c.currentPage : c.currentPage);
        const int first = c.firstListed < 0 ? count + c.firstListed : c.firstListed;
        const int last = c.lastListed < 0 ? count + c.lastListed : c.lastListed;

        const IntervalMenuWindow window = IntervalMenuWindow::forLayout(*layout);
        EXPECT_EQ(numbersOf(window), range(first, last));
        EXPECT_EQ(window.hasEarlierPages, c.earlier);
        EXPECT_EQ(window.hasLaterPages, c.later);
        ASSERT_FALSE(window.pages.isEmpty());
        EXPECT_EQ(window.pages.first().name, layout->nameOfInterval(first));
    }
}

TEST(OVIntervalNamesPopUpButton, ItemsCarryTheirPagesAndCommandsAndANegativePageOnlyMarksTheMenuStale)
{
    std::unique_ptr<CalendarDocument> document = calendarDocument(60);
    CalendarLayout *layout = document->currentLayout();
    layout->setCurrentPage(29);
    OVIntervalNamesPopUpButton button;
    button.setCalendarLayout(layout);
    button.setCurrentPage(29);

    // Pages 0 to 10 and 48 to 59 are not listed here, so a command and a spacer stand at both ends
    // of the pages.
    QList<int> expected{OVIntervalNamesPopUpButton::GoToEarlierDateTag, OVIntervalNamesPopUpButton::SpacerBeforePagesTag};
    expected << range(11, 47);
    expected << OVIntervalNamesPopUpButton::SpacerAfterPagesTag << OVIntervalNamesPopUpButton::GoToLaterDateTag
             << OVIntervalNamesPopUpButton::SeparatorTag << OVIntervalNamesPopUpButton::GoToTodayTag
             << OVIntervalNamesPopUpButton::GoToDateTag << OVIntervalNamesPopUpButton::SetCalendarDurationTag;
    EXPECT_EQ(button.itemTags(), expected);
    EXPECT_EQ(button.currentText(), layout->nameOfInterval(29));

    layout->setCurrentPage(1);
    button.setCurrentPage(-1);
    EXPECT_EQ(button.itemTags(), expected) << "the old menu stays until the pop-up opens";
    EXPECT_TRUE(button.menuNeedsRebuilding());
    button.showPopup();
    button.hidePopup();
    EXPECT_FALSE(button.menuNeedsRebuilding());
    EXPECT_EQ(button.itemTags().first(), 0) << "rebuilt around the page the layout shows now";

    QList<int> chosen;
    QObject::connect(&button, &OVIntervalNamesPopUpButton::itemChosen, [&chosen](int tag) { chosen << tag; });
    button.setCurrentPage(1);
    // The signal carries a row, and the button answers with that row's tag. Row 5 is page 5 only
    // because the rebuilt menu starts with page 0; in the earlier menu, behind a command and a
    // spacer, row 5 was page 14.
    const int today = button.itemTags().indexOf(OVIntervalNamesPopUpButton::GoToTodayTag);
    Q_EMIT button.activated(today);
    Q_EMIT button.activated(5);
    EXPECT_EQ(chosen, (QList<int>{OVIntervalNamesPopUpButton::GoToTodayTag, 5}));
}
