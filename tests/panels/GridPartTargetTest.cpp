/*
 * Drives a GridPartTarget over a month grid selected in a document and checks which display styles
 * an edit would reach, how the parts are titled, and what a fill colour written through the target
 * does to the grid and the undo history. The part code lives in the fixture: the target reads and
 * writes it through two functions, so a test sees a switch of part by reading `part`. A change of
 * the document's selection is followed by settle() before the target is asked, while selected days
 * are reported to it directly.
 */
#include "document/LayoutFixture.h"

#include "grids/DayLayout.h"
#include "grids/EditedGridPart.h"
#include "grids/GridEditedStyles.h"
#include "model/DisplayStyle.h"
#include "panels/BoundCheckBox.h"
#include "panels/DayDisplayTab.h"
#include "panels/GridPartPopUp.h"
#include "panels/GridPartTarget.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"

#include <QColor>
#include <QPushButton>
#include <QTest>

namespace {

using Part = EditedGridPart;

// A month grid on every page, selected, and the target of a panel whose
// part is kept here.
class GridPartTargetTest : public LayoutTest
{
protected:
    GridPartTargetTest()
    {
        grid = newGrid(MonthGridEntity);
        controller.setDocument(&document);
        document.setSelectedDisplayItems({grid});
        // The grid is already selected when the target is built. The first function hands out the
        // fixture's part, the second stores the one the target switches to.
        target = std::make_unique<GridPartTarget>(controller, [this] { return part; }, [this](int code) { part = code; });
        settle();
    }
    ~GridPartTargetTest() override
    {
        // The target goes first, so that work still pending runs while the controller and the
        // document exist.
        target.reset();
        EventLoopTurn::finish();
    }

    Grid *newGrid(const QString &entity)
    {
        auto *made = context()->insertNewObject<Grid>(entity);
        layout->addDisplayItemsObject(made, CalendarLayout::PageScope::AllPages);
        made->setupAfterInsert();
        return made;
    }

    // Makes the layout of a date that has none yet; a date given twice counts once, and an empty
    // list clears the selection. The target is told at once, so callers can check `part` without a
    // turn of the event loop.
    void selectDays(const QList<CalendarDate> &dates)
    {
        QSet<DayLayout *> layouts;
        for (const CalendarDate &date : dates)
            layouts.insert(grid->dayLayoutForDate(date, WhenMissing::Create));
        grid->setSelectedDayLayouts(layouts);
        target->selectedDaysChanged();
    }

    // Writes by key path through the target's styles, then finishes the turn so that callers can
    // look at the undo history straight away.
    void writeFill(const QColor &color)
    {
        target->targetStyles().setValueForKeyPath(QVariant::fromValue(color), QStringLiteral("fillColor"));
        EventLoopTurn::finish();
    }

    int part = Part::InIntervalDays;
    Grid *grid = nullptr;
    PanelActiveDocumentController controller;
    std::unique_ptr<GridPartTarget> target;
};

TEST_F(GridPartTargetTest, EachPartTargetsItsStyles)
{
    // The order counts: the cases below pick styles by index, and targets() is compared as a list,
    // so AllCells must give these four in this order. mid(0, 2) is the pair of day styles.
    const QList<DisplayStyle *> masters{grid->masterInIntervalDisplayStyle(), grid->masterOutOfIntervalDisplayStyle(),
                                        grid->masterTitleDisplayStyle(), grid->masterDayNameDisplayStyle()};
    const struct
    {
        int code;
        QList<DisplayStyle *> styles;
    } calendarParts[] = {
        {Part::AllCells, masters},
        {Part::AllDays, masters.mid(0, 2)},
        {Part::InIntervalDays, {masters[0]}},
        {Part::OutOfIntervalDays, {masters[1]}},
        {Part::Title, {masters[2]}},
        {Part::DayNames, {masters[3]}},
        {6, {}},
        {106, {}},
    };
    for (const auto &[code, styles] : calendarParts) {
        target->choosePart(code);
        EXPECT_EQ(target->targets(), styles) << code;
    }
    // The page's parts: cells without own styles share their kind's
    // temporary style, never a master.
    QList<DisplayStyle *> page;
    for (int code : {Part::PageInIntervalDays, Part::PageTitle, Part::PageDayNames}) {
        target->choosePart(code);
        const QList<DisplayStyle *> styles = target->targets();
        // Stops here on an empty list, since first() needs an element. The checks below then want
        // a style that is no master and that no earlier part of the page gave.
        ASSERT_EQ(styles.size(), 1) << code;
        EXPECT_FALSE(masters.contains(styles.first())) << code;
        EXPECT_FALSE(page.contains(styles.first())) << code;
        page += styles;
    }
    target->choosePart(Part::PageAllCells);
    for (DisplayStyle *style : page)
        EXPECT_TRUE(target->targets().contains(style));

    // No grid selected: nothing to edit.
    document.setSelectedDisplayItems({});
    // After this the same AllCells that gave four styles above must give none.
    settle();
    target->choosePart(Part::AllCells);
    EXPECT_TRUE(target->targets().isEmpty());
}

TEST_F(GridPartTargetTest, SelectedDaysSwitchThePartAndClearingThemSwitchesBack)
{
    // Title is the part to come back to: it gives way to SelectedDays while days are selected and
    // returns when the selection is emptied.
    target->choosePart(Part::Title);
    selectDays({CalendarDate(2008, 1, 14), CalendarDate(2008, 1, 15)});
    EXPECT_EQ(part, Part::SelectedDays);
    EXPECT_TRUE(target->isLockEnabled());
    EXPECT_TRUE(target->canApplyFromCalendar());
    EXPECT_EQ(target->targets().size(), 2) << "each selected day has its own style";

    selectDays({});
    EXPECT_EQ(part, Part::Title);
    EXPECT_FALSE(target->isLockEnabled());
    EXPECT_FALSE(target->canApplyFromCalendar());

    // Choosing a part drops the day selection.
    selectDays({CalendarDate(2008, 1, 14)});
    target->choosePart(Part::PageInIntervalDays);
    EXPECT_TRUE(grid->selection().selectedDayLayouts().isEmpty());
}

TEST_F(GridPartTargetTest, TitlesNameTheIntervalOnlyWhereTheGridsAgree)
{
    // Two month grids share one interval name, so the titles carry it: were the name "Month", the
    // first would read "All Days of the Month". Adding a week grid instead makes the names differ,
    // and the titles fall back to "Interval".
    Grid *secondMonth = newGrid(MonthGridEntity);
    document.setSelectedDisplayItems({grid, secondMonth});
    settle();
    const QString name = grid->intervalName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(target->partTitle(Part::InIntervalDays), QStringLiteral("All Days of the %1").arg(name));
    EXPECT_EQ(target->partTitle(Part::PageAllCells), QStringLiteral("All Cells of This %1").arg(name));

    Grid *week = newGrid(WeekGridEntity);
    document.setSelectedDisplayItems({grid, week});
    settle();
    EXPECT_EQ(target->partTitle(Part::InIntervalDays), QStringLiteral("All Days of the Interval"));
    EXPECT_EQ(target->partTitle(Part::PageOutOfIntervalDays), QStringLiteral("Days outside This Page's Interval"));

    GridPartPopUp popUp(*target);
    // No part was chosen in this test, so the pop-up must start on the fixture's InIntervalDays.
    // Its items carry the part code as data, which is how the title is looked up next.
    EXPECT_EQ(popUp.currentData().toInt(), part);
    EXPECT_EQ(popUp.itemText(popUp.findData(int(Part::InIntervalDays))), QStringLiteral("All Days of the Interval"));
}

// A colour chosen in the day pane: one step for every target style, undone in one.
TEST_F(GridPartTargetTest, AColourReachesThePartAsOneStep)
{
    const QColor red(Qt::red);
    // Each case picks its target in its own way and reads the colour back from the grid, not from
    // the target, so the write is seen where the cells take their look from.
    const struct
    {
        const char *name;
        std::function<void()> choose;
        std::function<QColor()> read;
    } cases[] = {
        {"the calendar's days", [&] { target->choosePart(Part::InIntervalDays); },
         [&] { return grid->masterInIntervalDisplayStyle()->fillColor(); }},
        {"the page's days", [&] { target->choosePart(Part::PageInIntervalDays); },
         [&] { return grid->cellDisplayStyle(GridCellKind::InInterval, CalendarDate(2008, 1, 20))->fillColor(); }},
        {"selected days", [&] { selectDays({CalendarDate(2008, 1, 21)}); },
         [&] { return grid->cellDisplayStyle(GridCellKind::InInterval, CalendarDate(2008, 1, 21))->fillColor(); }},
    };
    for (const auto &[name, choose, read] : cases) {
        SCOPED_TRACE(name);
        choose();
        settle();
        const QColor before = read();
        // A colour that was red already would make the write prove nothing.
        ASSERT_NE(before, red);
        writeFill(red);
        EXPECT_EQ(read(), red);
        EXPECT_TRUE(undo()->canUndo());
        // One undo must bring the old colour back and leave the history empty; a write split into
        // two steps would fail the last check.
        undo()->undo();
        EventLoopTurn::finish();
        EXPECT_EQ(read(), before);
        EXPECT_FALSE(undo()->canUndo());
        selectDays({});
    }
}

TEST_F(GridPartTargetTest, ApplyingAsksFirstAndFromTheCalendarOnlyForDaysOrPages)
{
    ScriptedPrompter prompter;
    // The answers are in place before the tab is made and outlast it. Each one is queued before
    // the click that raises its alert.
    const ScopedPrompter answers(prompter);
    DayDisplayTab tab(controller, *target);
    target->choosePart(Part::InIntervalDays);
    EventLoopTurn::finish();
    EXPECT_FALSE(tab.applyFromCalendarButton()->isEnabled());
    // The tab is never shown, so isVisible() would be false for the box in either case; isHidden()
    // tells the box's own state.
    EXPECT_TRUE(tab.lockBox()->isHidden());

    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    QTest::mouseClick(tab.applyToCalendarButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.alerts().size(), 1u);
    EXPECT_FALSE(undo()->canUndo());

    target->choosePart(Part::PageInIntervalDays);
    EventLoopTurn::finish();
    EXPECT_TRUE(tab.applyFromCalendarButton()->isEnabled());
    prompter.answerAlertWithButton(QStringLiteral("OK"));
    QTest::mouseClick(tab.applyFromCalendarButton(), Qt::LeftButton);
    // The list of alerts keeps growing, so the cancelled one is still at index 0 and this one is
    // at index 1.
    ASSERT_EQ(prompter.alerts().size(), 2u);
    EXPECT_EQ(prompter.alerts()[1].messageText, QStringLiteral("Give these cells the calendar's look?"));
}

} // namespace
