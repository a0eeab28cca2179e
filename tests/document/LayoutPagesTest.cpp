/*
 * Checks how a layout's pages follow the calendar's date range and the chosen interval, which page
 * is shown after a change, and what new pages take over from existing ones. Page hooks and
 * notifications write to one shared log, so a test can compare their order across elements and
 * observers; it clears the log just before the step it looks at. Page and interval changes are
 * followed through undo and redo by comparing text snapshots. Two of the tables are walked with a
 * single layout, so a case there starts from what the case before it left.
 */
#include "DocumentSnapshot.h"
#include "LayoutFixture.h"

#include "document/DocumentConstants.h"
#include "document/LayoutIntervalDates.h"
#include "document/OutputPageScope.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "support/CalendarDatePrinting.h"
#include "support/NewNote.h"
#include "support/OneUndoStep.h"
#include "support/ScopedDefaultLocale.h"
#include "support/StoredValues.h"

#include <QCoreApplication>

#include <optional>

namespace {

// What the page elements below were told, in order, each line with the
// element's title.
QStringList hookLog;

// An element that tells the log of the page hooks it gets.
class HookRecorder : public DisplayItem
{
public:
    void prePageChange() override { hookLog << QStringLiteral("pre ") + title(); }
    void postPageChange() override { hookLog << QStringLiteral("post ") + title(); }
    void preUndoMgrPageChange() override { hookLog << QStringLiteral("undo ") + title(); }
    // Counted instead of logged, so that the expected hook orders stay free of it.
    void calendarLayoutCurrentPageStartDateChanged() override { ++startDateChanges; }

    int startDateChanges = 0;
};

// Logs the notifications of every page change of `layout`.
class PageChangeNotifications
{
public:
    explicit PageChangeNotifications(const CalendarLayout *layout)
        : m_will(observe(CalendarLayoutCurrentPageWillChangeNotification, layout, QStringLiteral("will")))
        , m_did(observe(CalendarLayoutCurrentPageDidChangeNotification, layout, QStringLiteral("did")))
        , m_cancelTitleEdit(observe(DisplayItemCancelTitleEditRequestedNotification, layout, QStringLiteral("cancel")))
    {
    }

private:
    static NotificationObserver observe(const QString &name, const CalendarLayout *layout, const QString &line)
    {
        // The layout goes in as its ManagedObject base, so the observer is tied to that base's
        // address. The text is captured by value because the lambda outlives this call.
        return NotificationCenter::defaultCenter().addObserver(name, static_cast<const ManagedObject *>(layout),
                                                               [line](const Notification &) { hookLog << line; });
    }
    NotificationObserver m_will;
    NotificationObserver m_did;
    NotificationObserver m_cancelTitleEdit;
};

// Watches what elements and observers are told during a page change. Elements made by
// newRecorder() are HookRecorders, through the registration held in recorders.
class LayoutPagesTest : public LayoutTest
{
protected:
    // The log is a global and would otherwise carry lines over from the test before.
    LayoutPagesTest() { hookLog.clear(); }

    HookRecorder *newRecorder(const QString &title, CalendarLayout::PageScope pages)
    {
        // The cast succeeds because recorders has registered HookRecorder as the class for display
        // items, so newElement() makes one. The title is what tells this element's lines apart in
        // the log.
        auto *item = dynamic_cast<HookRecorder *>(newElement(pages));
        item->setTitleAttributedString(AttributedString(title));
        return item;
    }

    // The layout's page as the store keeps it.
    std::string pageSnapshot() const
    {
        // The page's own date and the start date are added to the stored values, so that an undo
        // which brings back the page number but leaves them behind is noticed.
        QStringList lines = storedValueLines(*layout, CalendarLayout::keys());
        const LayoutIntervalPage *page = layout->currentIntervalPage();
        lines << (page ? page->dateString() : QStringLiteral("no page"))
              << layout->currentPageStartDate().descriptionDateOnly();
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    // As a member it is set up after the base fixture's constructor and before this class's
    // constructor body, and it goes before the base does. Whatever the base makes while
    // constructing keeps its usual class.
    const ManagedObjectClassRegistry::ScopedRegistration recorders{
        DisplayItemEntity, ManagedObjectClassRegistry::factoryOf<HookRecorder>()};
};

// The layouts, their pages and elements.
bool isLayoutPart(const ManagedObjectContext &context, const EntityDescription &entity)
{
    // Entities derived from the display item one are included by descent; the other two are
    // matched by exact name.
    return entity.isKindOfEntity(context.model().entity(DisplayItemEntity))
        || QStringList{QStringLiteral("CalendarLayout"), LayoutIntervalPageEntity}.contains(entity.name());
}

} // namespace

TEST_F(LayoutTest, PagesOfRangesThatStartAndEndInsideAMonthAndSpanALeapDay)
{
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Pages begin where their month or week begins, even before the range: 15 January to 10 March
    // 2008 gives weeks from 13 January to 9 March, 56 days apart, so nine pages. 29 February lies
    // in the week of 24 February, 42 days on, which is page 6, counting from 0. By days it is page
    // 45: 17 days of January and 28 of February come before it.
    const struct
    {
        int interval;
        CalendarDate start;
        CalendarDate end;
        int count;
        CalendarDate first;
        CalendarDate last;
        CalendarDate probe;
        int probePage;
        const char *probeName;
    } cases[] = {
        {CalendarLayout::Monthly, {2008, 1, 15}, {2008, 3, 10}, 3, {2008, 1, 1}, {2008, 3, 1}, {2008, 2, 29}, 1,
         "February 2008"},
        // 15 January 2008 is a Tuesday, 10 March a Monday, 29 February a Friday.
        {CalendarLayout::Weekly, {2008, 1, 15}, {2008, 3, 10}, 9, {2008, 1, 13}, {2008, 3, 9}, {2008, 2, 29}, 6,
         "Week of 2/24/08"},
        {CalendarLayout::Daily, {2008, 1, 15}, {2008, 3, 10}, 56, {2008, 1, 15}, {2008, 3, 10}, {2008, 2, 29}, 45,
         "2/29/08"},
        {CalendarLayout::Monthly, {2011, 12, 20}, {2012, 3, 5}, 4, {2011, 12, 1}, {2012, 3, 1}, {2012, 2, 29}, 2,
         "February 2012"},
        // Across the new year: the first week starts in the old one.
        {CalendarLayout::Weekly, {2011, 12, 20}, {2012, 3, 5}, 12, {2011, 12, 18}, {2012, 3, 4}, {2012, 2, 29}, 10,
         "Week of 2/26/12"},
        {CalendarLayout::Daily, {2011, 12, 20}, {2012, 3, 5}, 77, {2011, 12, 20}, {2012, 3, 5}, {2012, 2, 29}, 71,
         "2/29/12"},
        // A range of one week from Sunday to Saturday is one page.
        {CalendarLayout::Weekly, {2008, 3, 2}, {2008, 3, 8}, 1, {2008, 3, 2}, {2008, 3, 2}, {2008, 3, 8}, 0,
         "Week of 3/2/08"},
        {CalendarLayout::Daily, {2009, 2, 27}, {2009, 3, 2}, 4, {2009, 2, 27}, {2009, 3, 2}, {2009, 3, 1}, 2,
         "3/1/09"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " from "
                                        << c.start.descriptionDateOnly().toStdString());
        // Monthly while the range moves, so that no day of the years between
        // gets a page.
        layout->setLayoutInterval(CalendarLayout::Monthly);
        // The end goes far out first, so the start can move from 2008 to 2011 without passing the
        // end date still set from the case before.
        calendar->setEndDate(CalendarDate(2015, 1, 1));
        calendar->setStartDate(c.start);
        calendar->setEndDate(c.end);
        layout->setLayoutInterval(c.interval);

        EXPECT_EQ(layout->layoutPageCount(), c.count);
        const QList<CalendarDate> dates = layout->intervalDates();
        ASSERT_EQ(dates.size(), c.count);
        EXPECT_EQ(dates.first(), c.first);
        EXPECT_EQ(dates.last(), c.last);
        EXPECT_EQ(layout->intervalNames().size(), c.count);
        EXPECT_EQ(layout->pageNumberOfIntervalWithDate(c.probe), c.probePage);
        EXPECT_EQ(layout->nameOfInterval(c.probePage), QString::fromLatin1(c.probeName));
        EXPECT_EQ(layout->nameOfIntervalWithDate(c.probe), QString::fromLatin1(c.probeName));
        // Dates are not pulled in to the nearest page: the day before the first page and a month
        // after the last page's start both give -1. Likewise the number one past the last page has
        // no date.
        EXPECT_EQ(layout->pageNumberOfIntervalWithDate(c.first.dateBySubtractingOneDay()), -1);
        EXPECT_EQ(layout->pageNumberOfIntervalWithDate(c.last.dateByAddingMonths(1)), -1);
        EXPECT_TRUE(layout->dateOfIntervalWithPageNumber(c.count).isNull());
        // Every page below the count has its date and its page.
        for (int page = 0; page < c.count; ++page) {
            ASSERT_EQ(layout->dateOfIntervalWithPageNumber(page), dates.at(page));
            const LayoutIntervalPage *intervalPage = layout->intervalPageForDate(dates.at(page));
            ASSERT_NE(intervalPage, nullptr) << page;
            EXPECT_EQ(intervalPage->date(), dates.at(page));
        }
        layout->setCurrentPage(c.probePage);
        EXPECT_EQ(layout->currentPageStartDate(), dates.at(c.probePage));
        EXPECT_EQ(layout->currentIntervalPage(), layout->intervalPageForDate(dates.at(c.probePage)));
    }
    // The last case left a daily layout, and a date without a page is then named as a plain day.
    EXPECT_EQ(layout->nameOfIntervalWithDate(CalendarDate(2010, 5, 4)), QStringLiteral("5/4/10")) << "no page";
    EXPECT_TRUE(layout->nameOfInterval(-1).isNull());
}

TEST_F(LayoutTest, AYearInMonthlyPagesIsNamedByMonthAndYear)
{
    calendar->setEndDate(CalendarDate(2008, 12, 31));
    EXPECT_EQ(layout->layoutPageCount(), 12);
    EXPECT_EQ(layout->intervalNames().first(), QStringLiteral("January 2008"));
    EXPECT_EQ(layout->intervalNames().last(), QStringLiteral("December 2008"));
    EXPECT_EQ(layout->pageNumberOfIntervalWithDate(CalendarDate(2008, 3, 17, 15, 30)), 2);
}

TEST(LayoutIntervalDates, TodaysPageInsideAndOutsideTheRange)
{
    const CalendarDate start(2008, 1, 15);
    const CalendarDate end = CalendarDate(2008, 6, 10).endOfDay();
    // Stands for an empty answer, meaning that the page shown stays. It is kept apart from -1,
    // which the table uses as a current page that does not exist.
    constexpr int Stay = -2;
    // The months are pages 0 to 5, which is why a current page of 6 counts as no page shown and
    // gives way to the nearer end. The weeks run from 13 January to 8 June, pages 0 to 21, so
    // Saturday 14 June still has a page and Sunday 15 June has none. The days run from 15 January
    // to 10 June, pages 0 to 147.
    const struct
    {
        int interval;
        CalendarDate today;
        int currentPage;
        int expected;
    } cases[] = {
        {CalendarLayout::Monthly, {2008, 1, 2, 8, 0}, 3, 0},
        {CalendarLayout::Monthly, {2008, 6, 30, 23, 0}, 0, 5},
        // Outside: a page shown stays; without one, the nearer end.
        {CalendarLayout::Monthly, {2008, 7, 1}, 3, Stay},
        {CalendarLayout::Monthly, {2007, 12, 31}, 3, Stay},
        {CalendarLayout::Monthly, {2007, 12, 31}, 6, 0},
        {CalendarLayout::Monthly, {2009, 7, 1}, -1, 5},
        // Weeks from Sunday: Saturday 19 January is in the first week.
        {CalendarLayout::Weekly, {2008, 1, 13}, 5, 0},
        {CalendarLayout::Weekly, {2008, 1, 19, 23, 59}, 5, 0},
        {CalendarLayout::Weekly, {2008, 1, 20}, 5, 1},
        {CalendarLayout::Weekly, {2008, 6, 14}, 0, 21},
        {CalendarLayout::Weekly, {2008, 6, 15}, 0, Stay},
        {CalendarLayout::Weekly, {2008, 1, 12}, 40, 0},
        // Days always land on the range.
        {CalendarLayout::Daily, {2008, 2, 29, 12, 0}, 0, 45},
        {CalendarLayout::Daily, {2008, 6, 11}, 3, 147},
        {CalendarLayout::Daily, {2007, 1, 1}, 3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " on "
                                        << c.today.descriptionDateOnly().toStdString());
        const std::optional<int> page = LayoutIntervalDates(c.interval, start, end).pageForToday(c.today, c.currentPage);
        EXPECT_EQ(page.value_or(Stay), c.expected);
    }
    EXPECT_EQ(LayoutIntervalDates().pageForToday(CalendarDate(2008, 1, 1), 3), 0) << "no range: page 0";
    EXPECT_EQ(LayoutIntervalDates(7, start, end).count(), 0) << "no such interval";
}

TEST_F(LayoutTest, TodaysPageIsShownWhenThereIsOne)
{
    {
        // Pins the present, so the result does not hang on the day the test runs.
        const ScopedClock clock(CalendarDate(2008, 4, 2, 9, 0));
        layout->goToPageForToday();
        EXPECT_EQ(layout->currentPage(), 3);
    }
    {
        const ScopedClock clock(CalendarDate(2010, 4, 2));
        layout->goToPageForToday();
        EXPECT_EQ(layout->currentPage(), 3) << "outside the range, the page shown stays";
        // The range is the same, but by days a date past its end counts as the last day instead of
        // leaving the page alone.
        layout->setLayoutInterval(CalendarLayout::Daily);
        layout->goToPageForToday();
        EXPECT_EQ(layout->currentPage(), layout->layoutPageCount() - 1) << "a daily layout shows its last day";
    }
    // 31 days of January and two of February come before 3 February, hence page 33. The day after
    // the range ends is refused and moves nothing.
    EXPECT_TRUE(layout->goToPageForDate(CalendarDate(2008, 2, 3)));
    EXPECT_EQ(layout->currentPage(), 33);
    EXPECT_FALSE(layout->goToPageForDate(CalendarDate(2008, 7, 1)));
    EXPECT_EQ(layout->currentPage(), 33);
}

TEST_F(LayoutTest, AnOpenedLayoutShowsTodaysPageOnlyWhenTheDocumentAsks)
{
    // Today lies past the range, so a jump to today's page would end on the last page and could
    // not be mistaken for page 20.
    const ScopedClock clock(CalendarDate(2009, 3, 1));
    layout->setLayoutInterval(CalendarLayout::Daily);
    layout->setCurrentPage(20);
    settle();
    layout->awakeFromFetch();
    EXPECT_EQ(layout->currentPage(), 20) << "the page it was saved on";

    document.setDocumentSettings({{OVDocumentOpenCurrDateBehavior, true}});
    layout->awakeFromFetch();
    EXPECT_EQ(layout->currentPage(), layout->layoutPageCount() - 1) << "after the last day: the last page";
}

TEST_F(LayoutTest, FewerPagesMoveTheCurrentPageToTodaysOrTheLast)
{
    // Page 5 is June, which goes away when the range ends in March. With today outside the range
    // as well, the last page left, number 2, is shown.
    layout->setCurrentPage(5);
    {
        const ScopedClock clock(CalendarDate(2011, 1, 1));
        calendar->setEndDate(CalendarDate(2008, 3, 31));
        EXPECT_EQ(layout->layoutPageCount(), 3);
        EXPECT_EQ(layout->currentPage(), 2);
        EXPECT_EQ(layout->currentPageStartDate(), CalendarDate(2008, 3, 1));
    }
    calendar->setEndDate(CalendarDate(2008, 6, 30));
    layout->setCurrentPage(5);
    // This time today has a page, February's, and it wins over the last one.
    const ScopedClock clock(CalendarDate(2008, 2, 14));
    calendar->setEndDate(CalendarDate(2008, 3, 31));
    EXPECT_EQ(layout->currentPage(), 1);
}

TEST_F(LayoutPagesTest, APageChangeIsOneNamedStepThatNarrowsTheSelectionToTheNewPage)
{
    // shared is on both pages, first on January's and second on February's, so the three tell
    // apart what stays, what leaves and what arrives.
    HookRecorder *shared = newRecorder(QStringLiteral("shared"), CalendarLayout::PageScope::AllPages);
    HookRecorder *first = newRecorder(QStringLiteral("first"), CalendarLayout::PageScope::CurrentPage);
    layout->setCurrentPage(1);
    HookRecorder *second = newRecorder(QStringLiteral("second"), CalendarLayout::PageScope::CurrentPage);
    layout->setCurrentPage(0);
    settle();
    document.setSelectedDisplayItems({first, shared});
    int textEditingEnds = 0;
    QObject::connect(&document, &CalendarDocument::textEditingMustEnd, [&textEditingEnds] { ++textEditingEnds; });
    const PageChangeNotifications notifications(layout);
    // The page changes above have already written to the log and raised the counter.
    hookLog.clear();
    first->startDateChanges = 0;

    const std::string before = pageSnapshot();
    layout->setCurrentPage(1);
    // The pre hooks go to the elements of the page being left and the post hooks to those of the
    // page now shown, bottom first, with the two notifications around them.
    EXPECT_EQ(hookLog, (QStringList{QStringLiteral("will"), QStringLiteral("pre shared"), QStringLiteral("pre first"),
                                    QStringLiteral("post shared"), QStringLiteral("post second"),
                                    QStringLiteral("did")}));
    EXPECT_EQ(textEditingEnds, 1);
    EXPECT_EQ(document.selectedDisplayItems(), QList<DisplayItem *>{shared}) << "what the new page holds";
    EXPECT_EQ(layout->currentPageStartDate(), CalendarDate(2008, 2, 1));
    EXPECT_EQ(first->startDateChanges, 1) << "every element of the layout learns the new date";

    // The step closes as the real event loop goes round.
    QCoreApplication::processEvents();
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ChangePageActionName"));
    EXPECT_FALSE(EventLoopTurn::hasPendingWork());
    hookLog.clear();
    // The step is undone and redone here, which leaves February showing. That makes three date
    // changes for first: the move itself, the undo and the redo.
    expectOneUndoStep(*undo(), [this] { return pageSnapshot(); }, before, "ChangePageActionName");
    EXPECT_TRUE(hookLog.contains(QStringLiteral("undo shared"))) << hookLog.join(u',').toStdString();
    EXPECT_FALSE(hookLog.contains(QStringLiteral("will"))) << "undo is no page change of the user's";
    EXPECT_EQ(first->startDateChanges, 3) << "undone and redone, the date still reaches the elements";

    // None of the selected elements on the new page: the selection stays.
    document.setSelectedDisplayItems({second});
    layout->setCurrentPage(0);
    EXPECT_EQ(document.selectedDisplayItems(), QList<DisplayItem *>{second});
}

TEST_F(LayoutPagesTest, ThePageShownAgainOnlyWorksOutItsDateAgain)
{
    HookRecorder *shared = newRecorder(QStringLiteral("shared"), CalendarLayout::PageScope::AllPages);
    layout->setCurrentPage(2);
    settle();
    const PageChangeNotifications notifications(layout);
    hookLog.clear();
    const int dateChanges = shared->startDateChanges;

    // With the number unchanged there are no hooks, notifications or undo step, but the elements
    // are still told of the start date once.
    layout->setCurrentPage(2);
    EXPECT_TRUE(hookLog.isEmpty()) << hookLog.join(u',').toStdString();
    EXPECT_EQ(shared->startDateChanges, dateChanges + 1);
    EventLoopTurn::finish();
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(LayoutPagesTest, NavigationStaysInRangeAndEndsTitleEdits)
{
    const PageChangeNotifications notifications(layout);
    // Numbers out of range are pulled to the nearest page, 5 or 0, instead of being refused.
    layout->setCurrentPage(99);
    EXPECT_EQ(layout->currentPage(), 5);
    EXPECT_FALSE(layout->canGoToNextPage());
    EXPECT_TRUE(layout->canGoToPreviousPage());
    layout->setCurrentPage(-4);
    EXPECT_EQ(layout->currentPage(), 0);
    EXPECT_FALSE(layout->canGoToPreviousPage());

    hookLog.clear();
    // Both calls ask for title edits to be cancelled even though there is no page to go back to,
    // and neither announces a page change.
    layout->previousPage();
    layout->previousInterval();
    EXPECT_EQ(hookLog, (QStringList{QStringLiteral("cancel"), QStringLiteral("cancel")})) << "no move at the start";
    // nextPage() and nextInterval() both step by one page, so the two calls lead from 0 to 2.
    layout->nextPage();
    layout->nextInterval();
    EXPECT_EQ(layout->currentPage(), 2);
    layout->previousInterval();
    EXPECT_EQ(layout->currentPage(), 1);

    // Validation takes the value by reference and may correct it: 9 becomes 5. A null value is let
    // through.
    QVariant value = 9;
    EXPECT_TRUE(layout->validateValueForKey(value, QStringLiteral("currentPage")));
    EXPECT_EQ(value, QVariant(5));
    value = QVariant();
    EXPECT_TRUE(layout->validateValueForKey(value, QStringLiteral("currentPage")));
    // Text, fractions and not-a-number are refused, even text that reads as a number.
    for (const QVariant &notAPage : {QVariant(QStringLiteral("third")), QVariant(QStringLiteral("3")),
                                      QVariant(2.5), QVariant(std::nan(""))}) {
        value = notAPage;
        EXPECT_FALSE(layout->validateValueForKey(value, QStringLiteral("currentPage"))) << notAPage.toString().toStdString();
    }
}

TEST_F(LayoutPagesTest, PagesShownForOutputAreNoUndoStepAndLeaveTheSelection)
{
    HookRecorder *shared = newRecorder(QStringLiteral("shared"), CalendarLayout::PageScope::AllPages);
    HookRecorder *first = newRecorder(QStringLiteral("first"), CalendarLayout::PageScope::CurrentPage);
    layout->setCurrentPage(2);
    settle();
    document.setSelectedDisplayItems({first, shared});
    int textEditingEnds = 0;
    QObject::connect(&document, &CalendarDocument::textEditingMustEnd, [&textEditingEnds] { ++textEditingEnds; });
    const PageChangeNotifications notifications(layout);
    hookLog.clear();
    {
        // Makes three page changes: to 0, to 4, and back to 2 when the scope ends. The shared
        // element is on each of these pages and so gets three post hooks.
        OutputPageScope output(*layout);
        output.showPage(0);
        EXPECT_EQ(layout->currentPage(), 0);
        EXPECT_EQ(layout->currentIntervalPage()->arrangedDisplayItems(), (QList<DisplayItem *>{shared, first}));
        output.showPage(4);
    }
    EXPECT_EQ(layout->currentPage(), 2) << "back on the user's page";
    EXPECT_EQ(hookLog.count(QStringLiteral("will")), 3);
    EXPECT_EQ(hookLog.count(QStringLiteral("post shared")), 3);
    // first is not on page 4 or page 2. A page change by the user would have dropped it from this
    // selection, since shared is on the new page and would be kept alone.
    EXPECT_EQ(document.selectedDisplayItems(), (QList<DisplayItem *>{first, shared}));
    EXPECT_EQ(textEditingEnds, 0);
    EventLoopTurn::finish();
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(LayoutTest, NewPagesShareTheirNeighboursElementsAndCopyItsNotes)
{
    const auto newNote = [this](CalendarLayout::PageScope pages, const QString &text) {
        auto *note = context()->insertNewObject<Note>(NoteDisplayEntity);
        layout->addDisplayItemsObject(note, pages);
        setUpAsNewNote(*note, Note::TextNote);
        note->setTitle(text);
        return note;
    };
    // December, page 11, becomes the last page and so the neighbour of the pages added for 2009.
    calendar->setEndDate(CalendarDate(2008, 12, 31));
    Note *shared = newNote(CalendarLayout::PageScope::AllPages, QStringLiteral("On every page"));
    layout->setCurrentPage(11);
    Note *note = newNote(CalendarLayout::PageScope::CurrentPage, QStringLiteral("December's note"));
    note->setFillColor(QColor(10, 200, 30));
    auto *grid = context()->insertNewObject<Grid>(GridEntity);
    layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::CurrentPage);
    grid->setupAfterInsert();
    settle();

    // January and February take the shared note and the grid as they are, and get a copy each of
    // December's own note, in its place between the two.
    calendar->setEndDate(CalendarDate(2009, 2, 28));
    EXPECT_EQ(layout->layoutPageCount(), 14);
    const LayoutIntervalPage *january = layout->intervalPageForDate(CalendarDate(2009, 1, 1));
    const LayoutIntervalPage *february = layout->intervalPageForDate(CalendarDate(2009, 2, 1));
    ASSERT_TRUE(january && february);
    const QList<DisplayItem *> onJanuary = january->arrangedDisplayItems();
    ASSERT_EQ(onJanuary.size(), 3);
    EXPECT_EQ(onJanuary.at(0), shared) << "a note on every page is shared";
    EXPECT_EQ(onJanuary.at(2), grid) << "a grid of the page is shared, in its place in the stacking";
    auto *januaryNote = dynamic_cast<Note *>(onJanuary.at(1));
    ASSERT_NE(januaryNote, nullptr);
    EXPECT_NE(januaryNote, note) << "the page's own note is copied";
    // The copy agrees in title, colour and shape but has a guid of its own, which the stored
    // stacking order needs to tell elements apart.
    EXPECT_EQ(januaryNote->title(), note->title());
    EXPECT_EQ(januaryNote->fillColor(), note->fillColor());
    EXPECT_EQ(januaryNote->geometry().visPoints(), note->geometry().visPoints());
    EXPECT_NE(januaryNote->guid(), note->guid());
    EXPECT_EQ(januaryNote->layoutPages().size(), 1);
    EXPECT_TRUE(layout->displayItems().contains(januaryNote));
    EXPECT_EQ(note->layoutPages().size(), 1) << "December keeps its own";

    const QList<DisplayItem *> onFebruary = february->arrangedDisplayItems();
    ASSERT_EQ(onFebruary.size(), 3);
    EXPECT_EQ(onFebruary.at(0), shared);
    EXPECT_NE(onFebruary.at(1), januaryNote);
    EXPECT_EQ(onFebruary.at(1)->title(), note->title());
    EXPECT_EQ(grid->layoutPages().size(), 3);
    EXPECT_TRUE(layout->isDisplayItemShowingOnAllPages(shared));

    // Back before the first page: from the page after.
    calendar->setStartDate(CalendarDate(2007, 11, 1));
    // January 2008 holds just the shared note, so the pages made before it get nothing else. New
    // pages are filled from a neighbour, not from the whole layout.
    const LayoutIntervalPage *november = layout->intervalPageForDate(CalendarDate(2007, 11, 1));
    ASSERT_NE(november, nullptr);
    EXPECT_EQ(november->arrangedDisplayItems(), QList<DisplayItem *>{shared});
    EXPECT_TRUE(layout->isDisplayItemShowingOnAllPages(shared));
}

TEST_F(LayoutTest, ALayoutsFirstPagesGetTheElementsItAlreadyHas)
{
    auto *fresh = context()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
    // The layout is in no calendar yet and has no pages, so the element belongs to the layout
    // alone, even though it is meant for every page.
    DisplayItem *early = newElement(CalendarLayout::PageScope::AllPages, fresh);
    EXPECT_TRUE(fresh->layoutPages().isEmpty());
    // Joining the calendar gives the layout its six months. These first pages have no neighbour to
    // take from, so the layout's own elements go on them.
    calendar->addLayoutsObject(fresh);
    ASSERT_EQ(fresh->layoutPageCount(), 6);
    EXPECT_TRUE(fresh->isDisplayItemShowingOnAllPages(early));
    EXPECT_EQ(fresh->displayItemsOnPage(5), QList<DisplayItem *>{early});
    ASSERT_NE(fresh->currentIntervalPage(), nullptr);
    EXPECT_EQ(fresh->currentIntervalPage()->date(), CalendarDate(2008, 1, 1));
}

TEST_F(LayoutTest, WithoutAPageForTodayANewIntervalShowsThePageOfTheDayShownBefore)
{
    const ScopedClock clock(CalendarDate(2012, 1, 1));
    // Each step starts from the date the step before it left, so the shown date drifts back: 1
    // April falls in the week of 30 March, that day lies in March, and 1 March, a Saturday, falls
    // in the week of 24 February.
    const struct
    {
        CalendarLayout::Interval interval;
        CalendarDate shownAfter;
    } steps[] = {
        // Tuesday 1 April 2008 lies in the week from Sunday 30 March.
        {CalendarLayout::Weekly, CalendarDate(2008, 3, 30)},
        {CalendarLayout::Daily, CalendarDate(2008, 3, 30)},
        {CalendarLayout::Monthly, CalendarDate(2008, 3, 1)},
        {CalendarLayout::Weekly, CalendarDate(2008, 2, 24)},
    };
    layout->setCurrentPage(3);
    ASSERT_EQ(layout->currentPageStartDate(), CalendarDate(2008, 4, 1));
    for (const auto &step : steps) {
        SCOPED_TRACE(step.interval);
        layout->setLayoutInterval(step.interval);
        EXPECT_EQ(layout->currentPageStartDate(), step.shownAfter);
        EXPECT_EQ(layout->currentIntervalPage(), layout->intervalPageForDate(step.shownAfter));
    }

    // The first week began in the year before the calendar's: its month
    // has no page, and the calendar's first month shows.
    layout->setCurrentPage(0);
    ASSERT_EQ(layout->currentPageStartDate(), CalendarDate(2007, 12, 30));
    layout->setLayoutInterval(CalendarLayout::Monthly);
    EXPECT_EQ(layout->currentPageStartDate(), CalendarDate(2008, 1, 1));
}

TEST_F(LayoutTest, ANewIntervalMakesItsPagesWithTheSharedElementsAndUndoTakesThemBack)
{
    const ScopedClock clock(CalendarDate(2012, 1, 1));
    DisplayItem *shared = newElement();
    settle();
    // Joins the text of the layouts, pages and elements into one string, so that pages left over
    // from another interval would show as a difference.
    const auto snapshot = [this] {
        std::string text;
        for (const auto &[uri, object] : documentSnapshot(document, isLayoutPart))
            text += object + "\n";
        return text;
    };
    const std::string before = snapshot();
    layout->setLayoutInterval(CalendarLayout::Weekly);
    EXPECT_EQ(layout->layoutPageCount(), 27) << "30 December 2007 to the week of 29 June 2008";
    for (const CalendarDate &date : layout->intervalDates()) {
        const LayoutIntervalPage *page = layout->intervalPageForDate(date);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->containsDisplayItem(shared));
    }
    EXPECT_EQ(layout->currentIntervalPage(), layout->intervalPageForDate(CalendarDate(2007, 12, 30)));
    expectOneUndoStep(*undo(), snapshot, before, "CalendarLayoutIntervalActionName");

    // Undone, the weekly pages are gone from the lookups too.
    undo()->undo();
    // 6 January begins a week but no month. The lookup goes by a page's first day, not by the days
    // it covers, so January's page is not found for it.
    EXPECT_EQ(layout->intervalPageForDate(CalendarDate(2008, 1, 6)), nullptr);
    EXPECT_EQ(layout->intervalNames().first(), QStringLiteral("January 2008"));
    EXPECT_EQ(layout->currentIntervalPage(), layout->intervalPageForDate(layout->currentPageStartDate()));

    // The interval it has already is no change, so the redo step stays.
    layout->setLayoutInterval(CalendarLayout::Monthly);
    // A new step would clear the redo step. The turn is finished first, so that a step still open
    // would be closed before canRedo() is asked.
    EventLoopTurn::finish();
    EXPECT_TRUE(undo()->canRedo());
    EXPECT_EQ(snapshot(), before);
}
