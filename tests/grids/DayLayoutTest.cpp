/*
 * Exercises the per-day layouts of a calendar grid, which are kept in one set per cell kind and
 * found by the day of their date. A lookup can create a missing layout, either with its own copy
 * of the master style or without a style; a layout without one follows its master. The tests
 * change dates, sets and styles and then look the layouts up again or compare text snapshots of
 * their looks. Steps that are undone, or whose notices are counted, are followed by
 * EventLoopTurn::finish() before the result is read.
 */
#include "GridFixture.h"

#include "grids/GridConstants.h"
#include "grids/EditedGridPart.h"
#include "platform/archive/Archive.h"
#include "platform/notify/NotificationCenter.h"
#include "support/LogCapture.h"
#include "support/TestDates.h"

#include <QDateTime>

namespace {

// How many day layouts the grid holds, of all kinds.
int layoutCount(const Grid &grid)
{
    // Summed over the kinds, so a layout that moves from one set to another leaves the number
    // alone, while a new one in any set raises it.
    int count = 0;
    for (GridCellKind kind : AllGridCellKinds)
        count += int(grid.dayLayouts().layouts(kind).size());
    return count;
}

} // namespace

// The grid shows January 2008 and holds the style-less layouts of that page.
class DayLayoutTest : public GridTest
{
protected:
    // A layout of the kind for `date` with a look of its own, filled with `color`.
    DayLayout *styledLayout(Grid &of, GridCellKind kind, const CalendarDate &date, const QColor &color = Qt::red)
    {
        // CopyMaster matters here: the layout may already be on the page without a style, and the
        // next line needs one to colour.
        DayLayout *layout = of.dayLayouts().layoutForDate(kind, date, WhenMissing::Create, WhenStyleless::CopyMaster);
        layout->displayStyle()->setFillColor(color);
        return layout;
    }

    // The dates and own fill colours of all layouts of the kind.
    static std::string looks(Grid &of)
    {
        // Covers the sets of each kind in one text, with the kind's number at the start of a line,
        // so a layout that changed sets shows up as a difference.
        QStringList lines;
        for (GridCellKind kind : AllGridCellKinds)
            for (const DayLayout *layout : of.dayLayouts().layouts(kind))
                lines << QStringLiteral("%1 %2 %3")
                             .arg(int(kind))
                             .arg(layout->dateString(),
                                  layout->displayStyle()
                                      ? layout->displayStyle()->fillColor().name() + (layout->displayStyle()->locked() ? QStringLiteral(" locked") : QString())
                                      : QStringLiteral("master's"));
        // The order inside the sets is not part of the look. Without sorting, a layout put back in
        // another position by undo would read as a change.
        lines.sort();
        return lines.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(DayLayoutTest, ALookupFindsMakesOrLeavesLayoutsByTheDayOfItsDate)
{
    const int before = layoutCount(*grid);
    // Asking with AnswerNothing must be free of side effects, hence the count before and after.
    EXPECT_EQ(grid->dayLayoutForDate(day(2008, 3, 10), WhenMissing::AnswerNothing), nullptr);
    EXPECT_EQ(layoutCount(*grid), before) << "nothing made";

    // Inside the month: in-interval, with a copy of its master.
    grid->masterInIntervalDisplayStyle()->setFillColor(Qt::blue);
    // The date carries 15:00 on purpose: the layout is filed under the day, and the plain day
    // finds it again further down. The master was coloured beforehand so that a copy of it can be
    // told from a default style.
    DayLayout *inMonth = grid->dayLayoutForDate(CalendarDate(2008, 1, 20, 15, 0), WhenMissing::Create);
    ASSERT_NE(inMonth, nullptr);
    EXPECT_EQ(inMonth->date(), day(2008, 1, 20));
    EXPECT_TRUE(grid->dayLayouts().contains(GridCellKind::InInterval, inMonth));
    ASSERT_NE(inMonth->displayStyle(), nullptr);
    // Equal contents in a different object: were the master itself handed out, colouring one day
    // would recolour the days that follow the master.
    EXPECT_NE(inMonth->displayStyle(), grid->masterInIntervalDisplayStyle());
    EXPECT_EQ(inMonth->displayStyleDictionary(), grid->masterInIntervalDisplayStyle()->dictionaryRepresentation());
    EXPECT_EQ(grid->dayLayoutForDate(day(2008, 1, 20), WhenMissing::AnswerNothing), inMonth);

    // Outside it: out-of-interval, style-less when asked.
    DayLayout *outside = grid->dayLayoutForDate(day(2008, 3, 10), WhenMissing::Create, WhenStyleless::LeaveStyleless);
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(grid->dayLayouts().contains(GridCellKind::OutOfInterval, outside));
    EXPECT_EQ(outside->displayStyle(), nullptr);
    // The March layout accounts for the one added. The January lookup gave a style to a layout
    // that existed.
    EXPECT_EQ(layoutCount(*grid), before + 1) << "the January day was on the page already";

    DayLayout *title = grid->titleLayoutForDate(day(2008, 5, 1), WhenMissing::Create, WhenStyleless::CopyMaster);
    EXPECT_TRUE(grid->dayLayouts().contains(GridCellKind::Title, title));
    EXPECT_EQ(title->displayStyleDictionary(), grid->masterTitleDisplayStyle()->dictionaryRepresentation());
    EXPECT_EQ(grid->dayNameDisplayStyleForDate(day(2008, 5, 1)), nullptr) << "a title is no day name";

    // Capturing starts just before the lookups without a date. Three are made but two lines are
    // expected, since dayLayoutForDate answers null without logging.
    const LogCapture log;
    EXPECT_EQ(grid->titleLayoutForDate({}, WhenMissing::Create, WhenStyleless::CopyMaster), nullptr);
    EXPECT_EQ(grid->dayNameLayoutForDate({}, WhenMissing::Create, WhenStyleless::CopyMaster), nullptr);
    EXPECT_EQ(grid->dayLayoutForDate({}, WhenMissing::Create), nullptr);
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("Grid::titleLayoutForDate was asked for layout for nil date"),
                                        QStringLiteral("Grid::dayNameLayoutForDate was asked for layout for nil date")}));
}

TEST_F(DayLayoutTest, TheCataloguesFollowUndoRedoAndANewDate)
{
    grid->dayLayoutForDate(day(2008, 3, 10), WhenMissing::Create);
    EventLoopTurn::finish();
    document.undoManager.undo();
    EXPECT_EQ(grid->dayLayoutForDate(day(2008, 3, 10), WhenMissing::AnswerNothing), nullptr);
    document.undoManager.redo();
    // Looked up afresh after the redo; no pointer from before the undo is used again.
    DayLayout *layout = grid->dayLayoutForDate(day(2008, 3, 10), WhenMissing::AnswerNothing);
    ASSERT_NE(layout, nullptr);

    // The set has to be keyed anew when the date changes, or the old day would go on finding the
    // layout and the new one would miss it. The hour is dropped from the key.
    layout->setDate(CalendarDate(2008, 3, 11, 8, 0));
    EXPECT_EQ(layout->dateString(), QStringLiteral("20080311"));
    EXPECT_EQ(grid->dayLayoutForDate(day(2008, 3, 10), WhenMissing::AnswerNothing), nullptr);
    EXPECT_EQ(grid->dayLayoutForDate(day(2008, 3, 11), WhenMissing::AnswerNothing), layout);

    // Moved to another set by hand.
    grid->dayLayouts().add(GridCellKind::Title, layout);
    // Adding to one set takes the layout out of its former one, so a layout answers to a single
    // kind.
    EXPECT_EQ(grid->dayLayoutForDate(day(2008, 3, 11), WhenMissing::AnswerNothing), nullptr);
    EXPECT_EQ(grid->titleLayoutForDate(day(2008, 3, 11), WhenMissing::AnswerNothing, WhenStyleless::LeaveStyleless),
              layout);
}

TEST_F(DayLayoutTest, AnOldDocumentsLayoutDateBecomesItsDayOnce)
{
    // The stored instant goes to the nearer midnight: 13:00 on 3 March becomes 4 March, and 11:00
    // stays on 3 March.
    for (const auto &[time, expected] : {std::pair{QTime(13, 0), day(2008, 3, 4)}, std::pair{QTime(11, 0), day(2008, 3, 3)}}) {
        auto *layout = document.context.insertNewObject<DayLayout>(DayLayoutEntity);
        const QString instant = QDateTime(QDate(2008, 3, 3), time).toString(Qt::ISODate);
        // Writes the stored value directly, as an encoded date text, because setDate would already
        // leave the day in its present form.
        layout->setPrimitiveValueForKey(*Archive::encode(instant), QStringLiteral("dateData"));
        EXPECT_TRUE(layout->fixDateBoundaries504());
        EXPECT_EQ(layout->date(), expected);
        EXPECT_EQ(layout->valueForKey(QStringLiteral("date")).value<CalendarDate>(), expected);
        // The second call answers false: the first has replaced the old value, and rounding again
        // must not shift the day.
        EXPECT_FALSE(layout->fixDateBoundaries504());
    }
}

TEST_F(DayLayoutTest, GivingDaysBackToTheirMastersByCalendarPart)
{
    using Part = EditedGridPart;
    // The part is a plain int so that a number that is no calendar part, 99, can be passed too. It
    // and PageInIntervalDays give nothing back, yet the notice is expected from them as well.
    const struct
    {
        int part;
        QSet<GridCellKind> givenBack;
    } cases[] = {
        {Part::AllCells, {GridCellKind::Title, GridCellKind::DayName, GridCellKind::OutOfInterval, GridCellKind::InInterval}},
        {Part::AllDays, {GridCellKind::OutOfInterval, GridCellKind::InInterval}},
        {Part::InIntervalDays, {GridCellKind::InInterval}},
        {Part::OutOfIntervalDays, {GridCellKind::OutOfInterval}},
        {Part::Title, {GridCellKind::Title}},
        {Part::DayNames, {GridCellKind::DayName}},
        {99, {}},
        {Part::PageInIntervalDays, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        // A grid of its own for each case, since a case strips styles that the next one needs.
        Grid *g = document.newGrid();
        QList<std::pair<GridCellKind, DayLayout *>> styled;
        // The kind is given outright and not derived from the date, so both January and September
        // layouts land in each set. This shows that giving back goes by set and reaches days in
        // different months.
        for (GridCellKind kind : AllGridCellKinds)
            for (const CalendarDate &date : {day(2008, 1, 15), day(2008, 9, 15)})
                styled.append({kind, styledLayout(*g, kind, date)});
        // Sits in the in-interval set, so AllCells, AllDays and InIntervalDays all have to pass
        // over it.
        DayLayout *locked = styledLayout(*g, GridCellKind::InInterval, day(2008, 6, 2));
        locked->displayStyle()->setLocked(true);
        const int layouts = layoutCount(*g);
        // Settled before the snapshot, so that the single undo step looked for at the end holds
        // the call alone and not this preparation.
        settle();
        const std::string before = looks(*g);

        // Declared before the observer, whose callback refers to it, and therefore destroyed after
        // it.
        int announced = 0;
        const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
            GridInspectedTargetDisplayStylesChanged, document.layout, [&announced](const Notification &) { ++announced; });
        g->applyMasterDisplayStyleToEntireCalendar(c.part);
        EventLoopTurn::finish();
        EXPECT_EQ(announced, 1);
        for (const auto &[kind, layout] : styled)
            EXPECT_EQ(layout->displayStyle() == nullptr, c.givenBack.contains(kind)) << layout->dateString().toStdString();
        EXPECT_NE(locked->displayStyle(), nullptr) << "a locked look stays";
        EXPECT_EQ(layoutCount(*g), layouts) << "the layouts stay";
        // Where nothing was given back there is no change to undo, so no step is looked for.
        if (!c.givenBack.isEmpty())
            expectOneUndoStep(document.undoManager, [&] { return looks(*g); }, before, nullptr);
    }
}

TEST_F(DayLayoutTest, ALookAppliedToDaysLeavesLockedOnesAlone)
{
    // The three layouts stand for the three outcomes: one without a style gains one, one with a
    // style has it replaced, and a locked one keeps its red.
    DayLayout *plain = grid->dayLayoutForDate(day(2008, 1, 8), WhenMissing::Create, WhenStyleless::LeaveStyleless);
    DayLayout *styled = styledLayout(*grid, GridCellKind::InInterval, day(2008, 1, 9));
    DayLayout *locked = styledLayout(*grid, GridCellKind::InInterval, day(2008, 1, 10));
    locked->displayStyle()->setLocked(true);
    QVariantMap look = grid->masterInIntervalDisplayStyle()->dictionaryRepresentation();
    // toMap() returns a copy, so the changed inner map has to be put back into the look before it
    // is applied.
    QVariantMap internal = look.value(InternalKey).toMap();
    internal.insert(QStringLiteral("fillColorData"), *Archive::encode(QColor(Qt::green)));
    look.insert(InternalKey, internal);

    grid->dayStyles().applyDisplayStyleDict(look, {plain, styled, locked});
    ASSERT_NE(plain->displayStyle(), nullptr);
    EXPECT_EQ(plain->displayStyle()->fillColor(), QColor(Qt::green));
    EXPECT_EQ(styled->displayStyle()->fillColor(), QColor(Qt::green));
    EXPECT_EQ(locked->displayStyle()->fillColor(), QColor(Qt::red));
}
