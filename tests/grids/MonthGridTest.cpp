/*
 * Checks a month grid's layout, its answers about weeks and dates, and the looks it gets when it
 * is made. The layout tests set the page, the order of the week and the bands on the fixture's
 * grid, then compare cell rectangles and drawn dates with tables of expected values. Others change
 * or undo a setting and require a new layout at once, or read through a const grid and require
 * that nothing is written. The last group makes new grids and checks their title, colours and
 * sizes by grid type. Turns of the event loop are ended by hand wherever pending work or undo
 * steps matter.
 */
#include "MonthGridFixture.h"

#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenConstants.h"
#include "elements/tokens/TokenString.h"
#include "grids/MonthGrid.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"
#include "platform/text/UserFont.h"
#include "support/CalendarDatePrinting.h"
#include "support/GeometryPrinting.h"
#include "support/TestDates.h"

#include <functional>

namespace {

// Days are numbered from 0 for Sunday to 6 for Saturday.
const QSet<int> WholeWeek{0, 1, 2, 3, 4, 5, 6};
const QSet<int> WeekdaysOnly{1, 2, 3, 4, 5};

} // namespace

// Layout ----------------------------------------------------------------------------------------

TEST_F(MonthGridTest, CellsOfMonthsOfFourFiveAndSixWeeksUnderEachLayout)
{
    // A date with the rectangle its cell must have; an empty rectangle stands for a date that has
    // no cell.
    struct Dated
    {
        CalendarDate date;
        QRectF cell;
    };
    // One arrangement of the grid with the rows and some of the cells it must give. The chosen
    // dates are mostly in the first and last cells, where an error in rounding or in the number of
    // rows shows up.
    struct Case
    {
        const char *name;
        CalendarDate month;
        int weekStart;
        QSet<int> shown;
        bool title;
        bool dayNames;
        bool customSizes;
        int rows;
        std::vector<Dated> cells;
    };
    // The rectangles follow from an area 692 x 510 points with 4-point gaps. Seven columns share
    // 692 - 24 = 668, or 95.4 each, so the second begins 99.4 after the first and its edge comes
    // out at 113.5. A rectangle is a point smaller than its share and its edges are rounded, hence
    // 94 in one column and 95 in another. Five weekdays share 692 - 16 = 676, which gives 134 or
    // 135.
    const Case cases[] = {
        {"February 2009 from Sunday",
         day(2009, 2, 1), 0, WholeWeek, false, false, false, 4,
         {{day(2009, 2, 1), {14.5, 16.5, 94, 123}}, {day(2009, 2, 28), {610.5, 401.5, 95, 124}}}},
        {"February 2009 from Monday",
         day(2009, 2, 1), 1, WholeWeek, false, false, false, 5,
         {{day(2009, 1, 26), {14.5, 16.5, 94, 97}}, {day(2009, 2, 1), {610.5, 16.5, 95, 97}},
          {day(2009, 3, 1), {610.5, 427.5, 95, 98}}}},
        {"March 2008 from Sunday",
         day(2008, 3, 1), 0, WholeWeek, false, false, false, 6,
         {{day(2008, 3, 1), {610.5, 16.5, 95, 80}}, {day(2008, 3, 31), {113.5, 444.5, 94, 81}}}},
        {"March 2008 from Monday, with title and day names",
         day(2008, 3, 1), 1, WholeWeek, true, true, false, 6,
         {{day(2008, 2, 25), {14.5, 69.5, 94, 71}}, {day(2008, 4, 6), {610.5, 453.5, 95, 72}}}},
        {"August 2008 from Monday, weekdays only",
         day(2008, 8, 1), 1, WeekdaysOnly, false, false, false, 5,
         {{day(2008, 8, 1), {570.5, 16.5, 135, 97}}, {day(2008, 8, 4), {14.5, 118.5, 134, 98}},
          {day(2008, 8, 29), {570.5, 427.5, 135, 98}}, {day(2008, 8, 31), {}}}},
        {"February 2009 from Monday, custom sizes",
         day(2009, 2, 1), 1, WholeWeek, false, false, true, 5,
         {{day(2009, 1, 26), {14.5, 16.5, 166, 147}}, {day(2009, 2, 3), {185.5, 168.5, 22, 98}},
          {day(2009, 3, 1), {610.5, 451.5, 95, 74}}}},
    };
    // The cases share one grid, so each one sets everything it depends on, including what an
    // earlier case may have left behind.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        document.showPage(c.month);
        arrangeWeek(*grid, c.weekStart, c.shown);
        grid->setShowTitle(c.title);
        grid->setShowDayNames(c.dayNames);
        // Back to even columns and rows. February 2009 comes up in three cases, so row sizes kept
        // for it would spoil another one.
        grid->calendarDimensions()->reset();
        // Asks without creating: a month that has no row record already has even rows and needs no
        // reset.
        if (GridDimensions *rows = grid->intervalDimensionsForDate(c.month, WhenMissing::AnswerNothing))
            rows->reset();
        // The values are running fractions of the space without gaps, at which a column or row
        // ends. Column 0 ends at 0.25 x 668 = 167, so its rectangle is 166 wide. Row 0 ends at 0.3
        // x 494 = 148.2, so it is 147 high, and row 1 gets the 0.2 up to 0.5, which is 98.8 and
        // comes out as 98.
        if (c.customSizes) {
            grid->calendarDimensions()->setColumn(0, 0.25f);
            grid->calendarDimensions()->setColumn(3, 0.6f);
            GridDimensions *rows = grid->intervalDimensionsForDate(c.month);
            // Four ends are enough for five rows, since the last one runs to the bottom: 0.15 x
            // 494 = 74.1. The values must rise from row to row.
            for (int row = 0; row < 4; ++row)
                rows->setRow(row, std::array{0.3f, 0.5f, 0.7f, 0.85f}[size_t(row)]);
        }
        EXPECT_EQ(grid->weekCount(), c.rows);
        // Hidden week days get no shape: five weekdays over five rows make 25 shapes, not 35.
        EXPECT_EQ(grid->dayShapes().days().size(), grid->dayCount() * c.rows);
        for (const Dated &cell : c.cells)
            EXPECT_EQ(cellOf(cell.date), cell.cell) << cell.date.descriptionDateOnly().toStdString();
    }
}

TEST_F(MonthGridTest, DrawnDatesBeginOnTheWeekStartDayAndRunWholeWeeksRowByRow)
{
    // March 2008 begins on a Saturday and ends on a Monday.
    document.showPage(day(2008, 3, 1));
    // The rows follow from the days drawn before the 1st. From Monday there are 5, and 5 + 31 = 36
    // days need six rows; from Tuesday there are 4, and 4 + 31 = 35 days fill five rows exactly,
    // so the last date is 31 March itself.
    const struct
    {
        int weekStart;
        int rows;
        CalendarDate first;
        CalendarDate last;
    } cases[] = {
        {0, 6, day(2008, 2, 24), day(2008, 4, 5)}, {1, 6, day(2008, 2, 25), day(2008, 4, 6)},
        {2, 5, day(2008, 2, 26), day(2008, 3, 31)}, {3, 5, day(2008, 2, 27), day(2008, 4, 1)},
        {4, 5, day(2008, 2, 28), day(2008, 4, 2)}, {5, 5, day(2008, 2, 29), day(2008, 4, 3)},
        {6, 5, day(2008, 3, 1), day(2008, 4, 4)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "week from " << c.weekStart);
        arrangeWeek(*grid, c.weekStart);
        const QList<CalendarDate> dates = drawnDates();
        // Checked with an assertion that stops the test, as the first and last dates are read from
        // the list next.
        ASSERT_EQ(dates.size(), 7 * c.rows);
        EXPECT_EQ(dates.first(), c.first);
        EXPECT_EQ(dates.last(), c.last);
        // The end date is the last day drawn, not the day after it.
        EXPECT_EQ(dates.last(), grid->gridDrawingEndDate());
        // Each date follows the one before, also from one row to the next and over 29 February.
        for (qsizetype i = 1; i < dates.size(); ++i)
            EXPECT_EQ(dates[i], dates[i - 1].dateByAddingOneDay());
        // The number of days before the 1st is also its column: from Wednesday the grid begins on
        // 27 February, so the 1st stands in column 3.
        const int firstColumn = day(2008, 3, 1).daysSinceDate(c.first);
        EXPECT_EQ(cellOf(day(2008, 3, 1)), grid->geometry().cellRect(0, firstColumn)) << "the 1st in its week's column";
        // The month number alone decides here, because a grid of at most six weeks cannot reach
        // another March.
        for (const GridDayShape &shape : grid->dayShapes().days())
            EXPECT_EQ(shape.flags.testFlag(CellDrawingFlag::InInterval), shape.date.monthOfYear() == 3);
    }
}

TEST_F(MonthGridTest, ShapesOverSeveralDaysAreTheUnionOfTheirCellsAcrossTheWeekBreak)
{
    // In this month the 7th and 8th end one row, and the 9th and 10th begin the next.
    document.showPage(day(2008, 3, 1));
    grid->setShowNonIntervalDays(false);
    // Both masters are set, so a number outside the month would count as an obstacle too if it
    // were drawn. That makes the empty result for April depend on the hidden days alone.
    for (DisplayStyle *master : {grid->masterInIntervalDisplayStyle(), grid->masterOutOfIntervalDisplayStyle()}) {
        master->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        master->setDayNumberCausesWrap(true);
    }
    // Friday 7 March to Monday 10 March: the end of one week row and the
    // start of the next.
    const Region shape = grid->dayShapes().shapeFromDate(day(2008, 3, 7), day(2008, 3, 10));
    const QList<QRectF> cells{cellOf(day(2008, 3, 7)), cellOf(day(2008, 3, 8)), cellOf(day(2008, 3, 9)),
                              cellOf(day(2008, 3, 10))};
    // The region holds the four cells and nothing between them, although the days lie in two rows
    // at opposite sides of the grid.
    EXPECT_EQ(shape, Region::fromRects(cells));
    EXPECT_EQ(shape.rects().size(), 4) << "the 4-point gaps keep the cells apart";
    for (const QRectF &cell : cells)
        EXPECT_TRUE(shape.contains(cell.center()));
    // The days just before and after the span prove that both ends are included and nothing beyond
    // them.
    for (const CalendarDate &outside : {day(2008, 3, 6), day(2008, 3, 11)})
        EXPECT_FALSE(shape.contains(cellOf(outside).center()));

    // The day numbers that cause wrap are the obstacles of the same days.
    const Region obstacles = grid->dayShapes().obstaclesFromDate(day(2008, 3, 7), day(2008, 3, 10));
    EXPECT_EQ(obstacles.rects().size(), 4);
    // Each number lies inside the cells of its days, so text that flows within the shape can be
    // led around it.
    for (const QRectF &number : obstacles.rects())
        EXPECT_TRUE(shape.contains(number));
    EXPECT_TRUE(grid->dayShapes().obstaclesFromDate(day(2008, 4, 1), day(2008, 4, 5)).isEmpty())
        << "April's days have cells, but no numbers while the grid hides days outside its month";
    // The same April days still have cells in the last row, 30 March to 5 April; hiding them
    // removes the numbers, not the space.
    EXPECT_FALSE(grid->dayShapes().shapeFromDate(day(2008, 4, 1), day(2008, 4, 5)).isEmpty());
}

TEST_F(MonthGridTest, WithoutShownWeekDaysOrWeekRowsThereIsNothingToLayOut)
{
    // With no day shown there are no columns, and the layout has to answer with empty results
    // instead of dividing the width by zero.
    for (GridWeekDay *weekDay : week(*grid))
        weekDay->setShown(false);
    EXPECT_EQ(grid->dayCount(), 0);
    EXPECT_TRUE(grid->dayShapes().isEmpty());
    EXPECT_TRUE(grid->monthGridDayNameRects().isEmpty());

    // Shows the whole week again, so what is empty below comes from the missing page alone.
    arrangeWeek(*grid, 0);
    document.showPage(CalendarDate());
    EXPECT_EQ(grid->weekCount(), 0) << "no page, so no month";
    EXPECT_TRUE(grid->dayShapes().isEmpty());
    EXPECT_TRUE(grid->geometry().cellRects().isEmpty());
}

TEST_F(MonthGridTest, BandsAreMeasuredAtThePagesResolution)
{
    // Both bands have to be shown before their sizes are asked for, as a hidden band takes no room
    // in the layout.
    grid->setShowTitle(true);
    grid->setShowDayNames(true);
    EXPECT_EQ(grid->titleSize(), QSizeF(692, 30)) << "an empty title keeps a band";
    // A line of DejaVu Sans is 1.16 times its size high: 10 points of day
    // names take 11.6 points and 6 around them, not the 15.5 and 6 the
    // screen's 96 dots per inch would give.
    EXPECT_NEAR(grid->dayNameHeaderSize().height(), 17.6, 0.5);
    EXPECT_EQ(grid->dayNameHeaderSize().width(), 692);

    const QFont font(QStringLiteral("DejaVu Sans"), 24);
    AttributedString title(QStringLiteral("March 2008"), {{FontAttributeName, font}});
    grid->setTitleAttributedString(title);
    // One line of 24 points is about 27.9 high, and 8 points around it make 35.9.
    EXPECT_NEAR(grid->titleSize().height(), 24 * 1.164 + 8, 1);
    title.appendString(QStringLiteral("\nSecond line"));
    grid->setTitleAttributedString(title);
    // The padding is counted once and not per line: two lines make 55.9, and with 8 that is 63.9.
    // The wider tolerance leaves room for rounding in each line.
    EXPECT_NEAR(grid->titleSize().height(), 2 * 24 * 1.164 + 8, 2);
    // The band starts half a point off the whole number, like the edges of the cells.
    EXPECT_EQ(grid->monthGridTitleRect().y(), std::floor(14.5) + 0.5);

    // The tallest day-name font of the columns sets the band.
    grid->dayNameLayoutForGridDay(3, grid->gridDrawingStartDate(), WhenMissing::Create, WhenStyleless::CopyMaster)
        ->displayStyle()
        ->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    // One column at 20 points is enough to raise the whole band: twice the 11.64 of a 10-point
    // line plus the 6 around it is 29.3.
    EXPECT_NEAR(grid->dayNameHeaderSize().height(), 2 * 11.64 + 6, 0.5);
}

TEST_F(MonthGridTest, ANewLayoutDropsTheCellsOfTheOldOneAlsoWhenUndoMovesTheGrid)
{
    // The first cell of January 2008's weeks.
    const CalendarDate sunday = day(2007, 12, 30);
    // Copied before the change, so the old place is still known after the move and the undo.
    const QRectF first = cellOf(sunday);
    grid->setLeftMargin(40);
    // Ends the turn, so the change of margin is complete as an undo step before undo is called.
    EventLoopTurn::finish();
    // The margin goes from 4 to 40, and the cells move by the difference.
    EXPECT_EQ(cellOf(sunday).x(), first.x() + 36);
    // Undo puts the margin back without asking for new cells: the layout
    // sees its numbers change.
    document.undoManager.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(cellOf(sunday), first);
    EXPECT_EQ(grid->gridRect().x(), 14.5);
    // Asked without creating, since a plain request could make the very record whose absence is
    // checked.
    EXPECT_EQ(grid->intervalDimensionsForDate(grid->gridDate(), WhenMissing::AnswerNothing), nullptr)
        << "laying out a month makes no row record: the document is not changed by being looked at";
}

namespace {

// Every rectangle of a layout, in one list to compare.
QList<QRectF> layoutRects(const CellGridGeometry &layout)
{
    // The rectangles are copied into a list of their own, so the one taken before a change keeps
    // the old numbers when the grid lays itself out again. They carry no dates, so two months with
    // the same number of weeks compare equal.
    return QList<QRectF>{layout.titleRect(), layout.dayNameRect(), layout.gridRect()} + layout.cellRects();
}

} // namespace

TEST_F(MonthGridTest, EachChangeOfWhatTheLayoutComesFromGivesANewLayout)
{
    // Each entry changes one source of the layout: spacing, bands, size, place, month, title text,
    // a font or a row size.
    const struct
    {
        const char *name;
        std::function<void(RecordingGrid &)> change;
    } cases[] = {
        {"spacing", [](RecordingGrid &g) { g.setHorizSpacing(12); }},
        {"a band shown", [](RecordingGrid &g) { g.setShowTitle(true); }},
        {"width", [](RecordingGrid &g) { g.setWidth(600); }},
        {"moved", [](RecordingGrid &g) { g.offset(QPointF(20, 5)); }},
        {"another month", [](RecordingGrid &g) { g.setStartOffset(2); }},
        {"title text",
         [](RecordingGrid &g) {
             // A hidden title takes no band, so its text could move nothing. It is shown and laid
             // out first, and then the second line needs a higher band than the layout already
             // made.
             g.setShowTitle(true);
             EventLoopTurn::finish();
             g.geometry();
             g.setTitle(QStringLiteral("March\nand April"));
         }},
        {"day-name font",
         [](RecordingGrid &g) {
             // The same order as for the title: the band must be visible and measured before a
             // larger font can change it.
             g.setShowDayNames(true);
             EventLoopTurn::finish();
             g.geometry();
             g.masterDayNameDisplayStyle()->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 20));
         }},
        {"a row dragged",
         [](RecordingGrid &g) { g.intervalDimensionsForDate(g.gridDate(), WhenMissing::Create)->setRow(0, 0.5f); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so no change adds to the one before.
        GridDocument fresh;
        RecordingGrid &changed = *fresh.newGrid();
        changed.setWidth(700);
        changed.setHeight(520);
        // Both bands start hidden, so showing one is a real change in the cases that do so.
        changed.setShowTitle(false);
        changed.setShowDayNames(false);
        EventLoopTurn::finish();
        const QList<QRectF> before = layoutRects(changed.geometry());
        c.change(changed);
        // Read in the same turn as the change: the new layout may not wait for the event loop.
        const QList<QRectF> after = layoutRects(changed.geometry());
        EXPECT_NE(after, before);
        EventLoopTurn::finish();
        // Finishing the turn runs what the change left pending, and that may not shift the layout
        // a second time.
        EXPECT_EQ(layoutRects(changed.geometry()), after) << "the new layout stays";
    }
}

TEST_F(MonthGridTest, ReadingTheLayoutThroughAConstGridWritesNothing)
{
    // Bands measured from a day-name layout's own font, a month without a
    // row record, and catalogues not made yet: what the read looks up.
    grid->setShowTitle(true);
    grid->setShowDayNames(true);
    grid->dayNameLayoutForGridDay(2, grid->gridDrawingStartDate(), WhenMissing::Create, WhenStyleless::CopyMaster)
        ->displayStyle()
        ->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 16));
    settle();
    // Drops what the grid has looked up so far, so the read below has to find it again instead of
    // using a kept result.
    grid->cleanUpGridInstanceVars();
    // Makes the old layout out of date; without a change the read could return it and prove
    // nothing.
    grid->setVertSpacing(6);
    settle();
    // The state to compare with is taken after the last settle, so what the set-up inserted,
    // updated or announced is not counted as the work of the read.
    const std::string stored = snapshot(*grid, Grid::keys());
    const qsizetype inserted = document.context.insertedObjects().size();
    const qsizetype updated = document.context.updatedObjects().size();
    int notices = 0;
    const NotificationObserver observer =
        NotificationCenter::defaultCenter().addObserver(QString(), nullptr, [&notices](const Notification &) { ++notices; });

    // Through this reference only const members can be called, so the layout has to be worked out
    // on the path a plain reader takes.
    const CellGrid &reader = *grid;
    const CellGridGeometry &layout = reader.geometry();
    EXPECT_FALSE(layout.cellRects().isEmpty());
    // The column at 16 points sets the height: 16 x 1.164 is 18.6, and with 6 around it 24.6.
    EXPECT_NEAR(reader.dayNameHeaderSize().height(), 16 * 1.164 + 6, 0.5) << "measured from the layout's own font";
    EXPECT_EQ(reader.monthGridDayNameRects().size(), 7);

    EXPECT_EQ(notices, 0);
    EXPECT_EQ(document.context.insertedObjects().size(), inserted);
    EXPECT_EQ(document.context.updatedObjects().size(), updated);
    EXPECT_EQ(grid->intervalDimensionsForDate(grid->gridDate(), WhenMissing::AnswerNothing), nullptr);
    EXPECT_EQ(snapshot(*grid, Grid::keys()), stored);
    // The turn is ended before the question, so a change recorded only at its end would also be
    // found.
    EventLoopTurn::finish();
    EXPECT_FALSE(document.undoManager.canUndo()) << "a read is no undo step";
}

// What the kind answers ---------------------------------------------------------------------------

TEST_F(MonthGridTest, AMonthGridAnswersForItsMonthAndItsWeeks)
{
    EXPECT_TRUE(grid->hasWeekRows());
    EXPECT_TRUE(grid->hasDayColumns());
    // The most a month can need: 6 days before the 1st and 31 of its own are 37, more than five
    // rows hold.
    EXPECT_EQ(grid->maxWeekCount(), 6);
    EXPECT_EQ(grid->intervalName(), QStringLiteral("Month"));
    EXPECT_EQ(grid->dictionaryRepresentation().value(EntityNameKey), MonthGridEntity);
    EXPECT_EQ(grid->titleRect(), QRectF()) << "no band to edit the title in while none is edited";
    // The map is a named variable because the call may write its results into it.
    QVariantMap options;
    EXPECT_TRUE(grid->htmlRepresentation(options).contains(QStringLiteral("<table"), Qt::CaseInsensitive))
        << "published as a table";

    // A week from Monday showing Monday to Friday.
    arrangeWeek(*grid, 1, WeekdaysOnly);
    // The two answers treat a hidden day differently. From Saturday the 8th the last shown day is
    // looked for ahead, on Friday the 14th, while the earliest one is looked for backwards, on
    // Friday the 7th. A shown day stays within its own week.
    const struct
    {
        CalendarDate date;
        CalendarDate lastShownOfWeek;
        CalendarDate earliestShown;
    } cases[] = {
        {day(2008, 3, 3), day(2008, 3, 7), day(2008, 3, 3)},  // Monday
        {day(2008, 3, 7), day(2008, 3, 7), day(2008, 3, 7)},  // Friday
        {day(2008, 3, 8), day(2008, 3, 14), day(2008, 3, 7)}, // Saturday: hidden, the week ends next Friday
        {day(2008, 3, 9), day(2008, 3, 14), day(2008, 3, 7)}, // Sunday
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.descriptionDateOnly().toStdString());
        EXPECT_EQ(grid->lastVisibleDayOfWeekForDate(c.date), c.lastShownOfWeek);
        EXPECT_EQ(grid->earliestVisibleDayInWeekBeforeDate(c.date), c.earliestShown);
    }
}

// Set-up and built-in looks -------------------------------------------------------------------------

TEST_F(MonthGridTest, ANewMonthGridIsTitledWithItsMonthAndYearAndFollowsItsPage)
{
    // The page is set to March 2008 before the grid is made, and the title text at the end must
    // name that month.
    document.showPage(day(2008, 3, 1));
    auto *month = document.newGrid<MonthGrid>(MonthGridEntity);
    EXPECT_EQ(month->autoresizeFlags(), DisplayItem::WidthFlexible | DisplayItem::HeightFlexible);

    const AttributedString title = month->titleAttributedString();
    const QList<KWTokenPointer> dateTokens = tokens(title);
    // Two tokens, the month and then the year; the test stops here otherwise, as both are taken by
    // index.
    ASSERT_EQ(dateTokens.size(), 2);
    // The cast gives null for a token of another class, so the assertion that follows guards the
    // calls on both pointers.
    const auto *monthToken = dynamic_cast<const OVDateToken *>(dateTokens[0].get());
    const auto *yearToken = dynamic_cast<const OVDateToken *>(dateTokens[1].get());
    ASSERT_TRUE(monthToken && yearToken);
    EXPECT_EQ(monthToken->type(), OVDateToken::monthToken()->type());
    EXPECT_EQ(yearToken->type(), OVDateToken::yearToken()->type());
    // The first and the last character belong to different tokens, so font and alignment are seen
    // to cover the title from end to end.
    for (int index : {0, title.length() - 1}) {
        EXPECT_EQ(title.attributeAt(FontAttributeName, index).value<QFont>(), userFontOfSize(24));
        EXPECT_EQ(title.attributeAt(ParagraphStyleAttributeName, index).value<ParagraphStyle>().alignment,
                  TextAlignment::Center);
    }
    // The displayed text may hold zero-width characters that nobody sees, so they are taken out
    // before the comparison.
    EXPECT_EQ(QString(month->titleForDisplay().string()).remove(ZeroWidthNonBreakingSpaceString),
              QStringLiteral("March 2008"));
}

TEST_F(MonthGridTest, BuiltInLooksFollowTheGridType)
{
    // Three grids of the same class that differ only in type, so differences between their looks
    // come from the type alone.
    auto *month = document.newGrid<MonthGrid>(MonthGridEntity, Grid::MonthGridType);
    auto *mini = document.newGrid<MonthGrid>(MonthGridEntity, Grid::MiniCalendarType);
    auto *other = document.newGrid<MonthGrid>(MonthGridEntity, 2);
    for (MonthGrid *made : {month, mini, other})
        made->setupAppearanceAfterInsert();

    EXPECT_EQ(month->cornerRadius(), 10);
    EXPECT_EQ(month->fillMode(), DisplayItem::GradientFill);
    EXPECT_EQ(month->fillColor(), QColor(179, 213, 255));
    EXPECT_EQ(month->fillEndColor(), QColor(123, 173, 216));
    EXPECT_EQ(month->horizSpacing(), 4);
    EXPECT_EQ(month->bottomMargin(), 4);
    EXPECT_TRUE(month->shadowEnabled());
    const QVariant paragraph = month->titleAttributedString().attributeAt(ParagraphStyleAttributeName, 0);
    EXPECT_EQ(paragraph.value<ParagraphStyle>().alignment, TextAlignment::Left);
    const DisplayStyle *inMonth = month->masterInIntervalDisplayStyle();
    EXPECT_EQ(inMonth->shape(), DisplayStyle::RoundedRectangleShape);
    EXPECT_FLOAT_EQ(inMonth->shapeParam1(), 0.06f);
    // Opacity is compared within 0.01, because a colour keeps it in steps and 0.8 need not come
    // back exactly.
    EXPECT_NEAR(inMonth->fillColor().alphaF(), 0.8, 0.01);
    EXPECT_NEAR(month->masterOutOfIntervalDisplayStyle()->textColor().alphaF(), 0.4, 0.01);
    EXPECT_EQ(month->masterTitleDisplayStyle()->fillAngle(), 269);
    EXPECT_EQ(month->masterDayNameDisplayStyle()->textFont().pointSizeF(), 10);

    EXPECT_FALSE(mini->showEvents());
    EXPECT_FALSE(mini->showNonIntervalDays());
    EXPECT_EQ(mini->leftMargin(), 3);
    EXPECT_EQ(mini->bottomMargin(), 4) << "kept";
    EXPECT_EQ(mini->frameMode(), 1);
    EXPECT_EQ(mini->frameColor(), QColor(161, 179, 226));
    EXPECT_EQ(mini->cornerRadius(), 6);
    EXPECT_NEAR(mini->shadowColor().alphaF(), 0.4, 0.01);
    // Days inside and outside the month get the same plain look here: no fill, 9 points and the
    // number in the middle, at 0.5 both ways.
    for (GridCellKind kind : {GridCellKind::InInterval, GridCellKind::OutOfInterval}) {
        const DisplayStyle *days = mini->masterStyles().master(kind);
        EXPECT_EQ(days->fillMode(), DisplayStyle::NoFill);
        EXPECT_EQ(days->textFont().pointSizeF(), 9);
        EXPECT_FLOAT_EQ(days->dayNumberHorizPlacement(), 0.5f);
        EXPECT_FLOAT_EQ(days->dayNumberVertPlacement(), 0.5f);
    }
    EXPECT_EQ(mini->masterTitleDisplayStyle()->fillColor(), QColor(201, 223, 255));

    // Any other type keeps the grid's own look.
    EXPECT_EQ(other->cornerRadius(), 0);
    // Neither the radius of 10 nor that of 6 was applied, and the cells are still plain
    // rectangles.
    EXPECT_EQ(other->masterInIntervalDisplayStyle()->shape(), DisplayStyle::RectangleShape);
    EXPECT_TRUE(other->showEvents());
}

TEST_F(MonthGridTest, AMiniCalendarIsSmallWithOneLetterDayNamesAndATitleInThe13PointSystemFont)
{
    // Known full names, so the single letters expected below have something definite to come from.
    const QStringList full{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i)
        document.renameWeekDay(i, full[i]);
    // Inserted directly and given its layout by hand, so that the mini calendar's own set-up is
    // the one under test.
    auto *mini = document.context.insertNewObject<MonthGrid>(MonthGridEntity);
    mini->setCalendarLayout(document.layout);
    mini->miniCalendarSetupAfterInsert();

    EXPECT_EQ(mini->gridType(), Grid::MiniCalendarType);
    EXPECT_EQ(mini->width(), 150);
    EXPECT_EQ(mini->height(), 130);
    // The first letter of each name in order; Tuesday and Thursday share a T, and Saturday and
    // Sunday an S, so the letters need not be unique.
    EXPECT_EQ(names(*mini), (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
    // Used twice, after the set-up and after the factory look is applied, because the second step
    // sets a title font again and must arrive at the same 13 points with both tokens kept.
    const auto expectTitleIn13Points = [mini] {
        const AttributedString title = mini->titleAttributedString();
        EXPECT_EQ(tokens(title).size(), 2) << "the month and the year, in another font";
        for (int index : {0, title.length() - 1})
            EXPECT_EQ(title.attributeAt(FontAttributeName, index).value<QFont>(), systemFontOfSize(13));
    };
    expectTitleIn13Points();
    mini->setFactoryAppearance();
    expectTitleIn13Points();
    // A full month grid has both flags set, so equality here would mean the calendar stretches
    // with its page.
    EXPECT_NE(mini->autoresizeFlags(), DisplayItem::WidthFlexible | DisplayItem::HeightFlexible)
        << "a mini calendar keeps its size when the page changes";
}
