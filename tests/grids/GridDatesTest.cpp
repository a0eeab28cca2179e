#include "GridFixture.h"

#include "grids/DayGrid.h"
#include "grids/WeekGrid.h"
#include "platform/archive/Archive.h"
#include "support/CalendarDatePrinting.h"
#include "support/LogCapture.h"
#include "support/TestDates.h"

#include <QDateTime>

// The month shown -------------------------------------------------------------------

TEST_F(GridTest, TheMonthShownFollowsTheStartRulesAndItsWeeksAreDrawnWhole)
{
    document.showPage(day(2008, 3, 1));
    const struct
    {
        int mode;
        int offset;
        CalendarDate ownStart;
        CalendarDate month, monthEnd, drawingStart, drawingEnd;
    } cases[] = {
        {Grid::PageMonthStart, -1, {}, day(2008, 2, 1), day(2008, 2, 29), day(2008, 1, 27), day(2008, 3, 1)},
        {Grid::PageMonthStart, 0, {}, day(2008, 3, 1), day(2008, 3, 31), day(2008, 2, 24), day(2008, 4, 5)},
        {Grid::PageMonthStart, 13, {}, day(2009, 4, 1), day(2009, 4, 30), day(2009, 3, 29), day(2009, 5, 2)},
        {Grid::OwnDateStart, 13, CalendarDate(2008, 7, 15, 14, 30), day(2008, 7, 1), day(2008, 7, 31),
         day(2008, 6, 29), day(2008, 8, 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " offset " << c.offset);
        grid->setStartMode(c.mode);
        grid->setStartOffset(c.offset);
        if (!c.ownStart.isNull())
            grid->setStartDate(c.ownStart);
        EXPECT_EQ(grid->gridDate(), c.month);
        EXPECT_EQ(grid->titleCalendarDate(), c.month);
        EXPECT_EQ(grid->gridEndDate(), c.monthEnd);
        EXPECT_EQ(grid->gridDrawingStartDate(), c.drawingStart);
        EXPECT_EQ(grid->gridDrawingEndDate(), c.drawingEnd);
        EXPECT_TRUE(grid->dateInInterval(c.monthEnd));
        EXPECT_FALSE(grid->dateInInterval(c.drawingStart));
        EXPECT_FALSE(grid->dateInInterval(c.month.dateByAddingYears(1))) << "the same month of another year";
    }
}

TEST_F(GridTest, DrawnWeeksBeginOnEachWeekStartDayAndHoldTheWholeMonth)
{
    // Leap-year Februaries beginning on each day of the week, and months
    // around them.
    QList<CalendarDate> months;
    for (int year = 2000; year <= 2024; year += 4)
        months << day(year, 2, 1);
    months << day(2008, 1, 1) << day(2008, 3, 1) << day(2009, 2, 1) << day(2010, 2, 1);
    for (int start = 0; start < 7; ++start) {
        arrangeWeek(*grid, start);
        for (const CalendarDate &month : months) {
            SCOPED_TRACE(testing::Message() << "week start " << start << ", " << month.descriptionDateOnly().toStdString());
            document.showPage(month);
            const CalendarDate first = grid->gridDrawingStartDate();
            const CalendarDate last = grid->gridDrawingEndDate();
            EXPECT_EQ(first.dayOfWeek(), start);
            EXPECT_EQ(last.dayOfWeek(), (start + 6) % 7);
            EXPECT_TRUE(first <= month && month.daysSinceDate(first) < 7);
            EXPECT_TRUE(last >= month.lastDayOfMonth() && last.daysSinceDate(month.lastDayOfMonth()) < 7);
            EXPECT_EQ(last.daysSinceDate(first) + 1,
                      7 * CalendarDate::weeksInMonth(month.monthOfYear(), month.yearOfCommonEra(), start));
        }
    }
    // A few by hand.
    const struct
    {
        int start;
        CalendarDate month, first, last;
    } anchors[] = {
        {0, day(2004, 2, 1), day(2004, 2, 1), day(2004, 3, 6)},   // begins on Sunday: four weeks and a day
        {1, day(2016, 2, 1), day(2016, 2, 1), day(2016, 3, 6)},   // begins on Monday
        {0, day(2020, 2, 1), day(2020, 1, 26), day(2020, 2, 29)}, // ends on Saturday
        {6, day(2020, 2, 1), day(2020, 2, 1), day(2020, 3, 6)},
        {4, day(2024, 2, 1), day(2024, 2, 1), day(2024, 3, 6)},
    };
    for (const auto &a : anchors) {
        arrangeWeek(*grid, a.start);
        document.showPage(a.month);
        EXPECT_EQ(grid->gridDrawingStartDate(), a.first) << a.month.descriptionDateOnly().toStdString();
        EXPECT_EQ(grid->gridDrawingEndDate(), a.last) << a.month.descriptionDateOnly().toStdString();
    }
}

TEST_F(GridTest, DrawnWeeksBeginAndEndOnShownDays)
{
    document.showPage(day(2008, 3, 1));
    const struct
    {
        int start;
        QSet<int> shown;
        CalendarDate first, last;
    } cases[] = {
        // The start day hidden: the next shown day begins.
        {0, {1, 2, 3, 4, 5, 6}, day(2008, 2, 25), day(2008, 4, 5)},
        // Weekends hidden: Monday to Friday.
        {1, {1, 2, 3, 4, 5}, day(2008, 2, 25), day(2008, 4, 4)},
        {0, {3}, day(2008, 2, 27), day(2008, 4, 2)},
        {0, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", " << c.shown.size() << " shown");
        arrangeWeek(*grid, c.start, c.shown);
        EXPECT_EQ(grid->gridDrawingStartDate(), c.first);
        EXPECT_EQ(grid->gridDrawingEndDate(), c.last);
    }
}

TEST_F(GridTest, WeekAndDayGridsShowTheWeekHoldingMostOfThePageAndItsFirstDay)
{
    auto *weekGrid = document.newGrid<WeekGrid>(WeekGridEntity);
    auto *dayGrid = document.newGrid<DayGrid>(DayGridEntity);
    weekGrid->setStartOffset(3);
    dayGrid->setStartOffset(3);
    const struct
    {
        const char *page;
        CalendarDate first;
        CalendarDate last;
        int weekStart;
        QSet<int> shown;
        CalendarDate drawnFirst;
        CalendarDate drawnLast;
    } cases[] = {
        // A weekly page runs from Sunday whatever the grid's start day.
        {"week, Sunday weeks", day(2008, 5, 11), day(2008, 5, 17), 0, {0, 1, 2, 3, 4, 5, 6}, day(2008, 5, 11), day(2008, 5, 17)},
        {"week, Monday weeks", day(2008, 5, 11), day(2008, 5, 17), 1, {0, 1, 2, 3, 4, 5, 6}, day(2008, 5, 12), day(2008, 5, 18)},
        {"week, working days", day(2008, 5, 11), day(2008, 5, 17), 1, {1, 2, 3, 4, 5}, day(2008, 5, 12), day(2008, 5, 16)},
        {"day, Monday weeks", day(2008, 5, 11), day(2008, 5, 11), 1, {0, 1, 2, 3, 4, 5, 6}, day(2008, 5, 5), day(2008, 5, 11)},
        // March 2008 begins on a Saturday: its first week of four days or more.
        {"month, Sunday weeks", day(2008, 3, 1), day(2008, 3, 31), 0, {0, 1, 2, 3, 4, 5, 6}, day(2008, 3, 2), day(2008, 3, 8)},
        // May 2008 begins on a Thursday: four days of it in its first Monday week.
        {"month, Monday weeks", day(2008, 5, 1), day(2008, 5, 31), 1, {0, 1, 2, 3, 4, 5, 6}, day(2008, 4, 28), day(2008, 5, 4)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        document.showPage(c.first, c.last);
        arrangeWeek(*weekGrid, c.weekStart, c.shown);
        arrangeWeek(*dayGrid, c.weekStart, c.shown);
        EXPECT_EQ(weekGrid->gridDate(), c.first);
        EXPECT_EQ(weekGrid->gridDrawingStartDate(), c.drawnFirst);
        EXPECT_EQ(weekGrid->gridDrawingEndDate(), c.drawnLast);
        EXPECT_EQ(dayGrid->gridDate(), c.first);
        EXPECT_EQ(dayGrid->gridDrawingStartDate(), c.first);
        EXPECT_EQ(dayGrid->gridDrawingEndDate(), c.first);
    }
}

// The grid's own start date ------------------------------------------------------------

TEST_F(GridTest, AStartDateKeepsItsDayAsOneNamedStepInsideThePageHooks)
{
    grid->setStartMode(Grid::OwnDateStart);
    settle();
    grid->hooks.clear();
    const std::string before = snapshot(*grid, Grid::keys());
    grid->setStartDate(CalendarDate(2008, 9, 17, 22, 45));
    EXPECT_EQ(grid->startDateString(), QStringLiteral("20080917"));
    EXPECT_EQ(grid->startDate(), day(2008, 9, 17));
    EXPECT_EQ(grid->valueForKey(QStringLiteral("startDate")).value<CalendarDate>(), day(2008, 9, 17));
    EXPECT_EQ(grid->hooks, (QStringList{QStringLiteral("pre offset=0 mode=1"), QStringLiteral("post offset=0 mode=1")}));
    expectOneUndoStep(document.undoManager, [this] { return snapshot(*grid, Grid::keys()); }, before,
                      "GridChangeStartDateActionName");
    EXPECT_EQ(grid->gridDate(), day(2008, 9, 1)) << "redone";
    document.undoManager.undo();
    EXPECT_EQ(grid->startDate(), day(2008, 1, 1)) << "the date read back from the string undo restored";
}

TEST_F(GridTest, AGridFirstShowingItsOwnDateTakesThePagesInTheSameStep)
{
    document.showPage(day(2008, 4, 1));
    grid->setStartOffset(2);
    settle();
    ASSERT_TRUE(grid->startDateString().isEmpty());
    grid->setStartMode(Grid::OwnDateStart);
    EXPECT_EQ(grid->startDateString(), QStringLiteral("20080401"));
    EXPECT_EQ(grid->gridDate(), day(2008, 4, 1));
    document.showPage(day(2008, 6, 1));
    EXPECT_EQ(grid->gridDate(), day(2008, 4, 1)) << "kept from then on";

    EventLoopTurn::finish();
    document.undoManager.undo();
    EXPECT_TRUE(grid->startDateString().isEmpty()) << "undone with the mode";
    EXPECT_EQ(grid->startMode(), Grid::PageMonthStart);
}

TEST_F(GridTest, ReadingAnOwnStartDateThatIsNotStoredChangesNothing)
{
    document.showPage(day(2008, 4, 1));
    grid->setStartMode(Grid::OwnDateStart);
    grid->setStartDateString(QString());
    settle();
    document.undoManager.removeAllActions();

    EXPECT_EQ(grid->startDate(), day(2008, 4, 1)) << "the page's first day";
    EXPECT_EQ(grid->gridDate(), day(2008, 4, 1));
    EXPECT_TRUE(grid->startDateString().isEmpty());
    EventLoopTurn::finish();
    EXPECT_FALSE(document.undoManager.canUndo()) << "a read is no undo step";
}

TEST_F(GridTest, AnOldDocumentsStartInstantBecomesItsDayOnce)
{
    const struct
    {
        QTime time;
        CalendarDate day;
    } cases[] = {
        {QTime(23, 0), day(2008, 3, 4)},
        {QTime(12, 0, 1), day(2008, 3, 4)},
        {QTime(12, 0), day(2008, 3, 3)},
        {QTime(6, 0), day(2008, 3, 3)},
        {QTime(0, 0), day(2008, 3, 3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString());
        Grid *old = document.newGrid();
        old->setStartDateString(QString());
        const QString instant = QDateTime(QDate(2008, 3, 3), c.time).toString(Qt::ISODate);
        old->setPrimitiveValueForKey(*Archive::encode(instant), QStringLiteral("startDateData"));
        EXPECT_TRUE(old->fixDateBoundaries504());
        EXPECT_EQ(old->startDate(), c.day);
        EXPECT_EQ(old->startDateString(), c.day.descriptionDateOnly());
        EXPECT_FALSE(old->fixDateBoundaries504()) << "once";
    }

    const LogCapture log;
    Grid *damaged = document.newGrid();
    damaged->setPrimitiveValueForKey(QByteArray("not an archive"), QStringLiteral("startDateData"));
    EXPECT_TRUE(damaged->fixDateBoundaries504());
    EXPECT_TRUE(damaged->startDateString().isEmpty()) << "nothing made up";
    EXPECT_EQ(log.linesContaining(QStringLiteral("Grid::fixDateBoundaries504")).size(), 1);
}

// Damaged values ---------------------------------------------------------------------------

TEST_F(GridTest, StartValuesThatPickNoMonthShowThePagesMonthAndAreLoggedOnce)
{
    document.showPage(day(2008, 5, 1));
    const struct
    {
        const char *what;
        int mode;
        int offset;
        QString startDateString;
    } cases[] = {
        {"a start date that does not read", Grid::OwnDateStart, 0, QStringLiteral("2008-13-45")},
        {"an offset beyond the years", Grid::PageMonthStart, 200000, QString()},
        {"an unknown mode", 7, 0, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Grid *damaged = document.newGrid();
        {
            const GridRuntimeFlags::Scope reading = damaged->runtimeFlags().raised(GridRuntimeFlags::ReadingDictionary);
            damaged->setStartMode(c.mode);
            damaged->setStartOffset(c.offset);
            damaged->setStartDateString(c.startDateString);
        }
        const LogCapture log;
        EXPECT_EQ(damaged->gridDate(), day(2008, 5, 1));
        EXPECT_EQ(damaged->gridDrawingStartDate(), day(2008, 4, 27));
        EXPECT_EQ(damaged->gridDrawingEndDate(), day(2008, 5, 31));
        EXPECT_EQ(log.linesContaining(QStringLiteral("the grid shows the page's month")).size(), 1) << "once";
        EXPECT_EQ(damaged->startDateString(), c.startDateString) << "the stored text is kept";
    }
}
