/*
 * Checks three rules that tie styles and day layouts to their grid: a lock applies to a day's own
 * style and not to a master, a new font is reported to the grid by its day-name styles, and a day
 * layout sits in one cell kind's set at a time. The lock is followed through the undo history, the
 * fonts through the hooks the grid records.
 */
#include "GridFixture.h"

#include <QFont>

TEST_F(GridTest, AMasterIsNeverLockedAndADaysLockIsOneStep)
{
    for (GridCellKind kind : AllGridCellKinds) {
        DisplayStyle *master = grid->masterStyles().master(kind);
        master->setLocked(true);
        EXPECT_FALSE(master->locked());
        EXPECT_FALSE(master->lockEnabled());
    }

    auto *layout = document.context.insertNewObject<DayLayout>(DayLayoutEntity);
    layout->setDate(CalendarDate(2008, 1, 15));
    layout->setDisplayStyleFromDictionary(grid->masterInIntervalDisplayStyle()->dictionaryRepresentation());
    grid->dayLayouts().add(GridCellKind::InInterval, layout);
    DisplayStyle *own = layout->displayStyle();
    // Set and settled before the lock, so an undo that took back more than the lock would show in
    // this value.
    own->setImageDrawsInShape(false);
    settle();
    EXPECT_TRUE(own->lockEnabled());
    const auto state = [own] { return storedValueLines(*own, DisplayStyle::keys()).join(QLatin1Char('\n')).toStdString(); };
    const std::string before = state();
    own->setLocked(true);
    EXPECT_TRUE(own->locked());
    expectOneUndoStep(document.undoManager, state, before, "ChangeLockActionName");
    document.undoManager.undo();
    EXPECT_FALSE(own->locked());
    EXPECT_FALSE(own->imageDrawsInShape()) << "undoing the lock touches nothing else";
}

TEST_F(GridTest, OnlyAGridsOwnDayNameStylesTellItOfANewFont)
{
    grid->hooks.clear();
    auto *inspection = document.context.insertNewObject<DisplayStyle>(DisplayStyleEntity);
    inspection->setTempInspectionGrid(grid, 4);
    inspection->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    EXPECT_EQ(grid->hooks, QStringList{QStringLiteral("day-name font 20")})
        << "an inspection clone tells its grid once, as the change it makes to the day names";
    grid->hooks.clear();

    auto *layout = document.context.insertNewObject<DayLayout>(DayLayoutEntity);
    // An empty dictionary still gives the layout a style of its own, which counts as a day-name
    // style through the layout's place in that set.
    layout->setDisplayStyleFromDictionary({});
    grid->dayLayouts().add(GridCellKind::DayName, layout);
    EXPECT_TRUE(layout->displayStyle()->isGridDayNameDisplayStyle());
    layout->displayStyle()->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 21));
    grid->masterDayNameDisplayStyle()->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 22));
    // Fonts 21 and 22 reach the hooks, but 23 does not, as this master has no part in the day
    // names.
    grid->masterInIntervalDisplayStyle()->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 23));
    EXPECT_EQ(grid->hooks, (QStringList{QStringLiteral("day-name font 21"), QStringLiteral("day-name font 22")}));
}

TEST_F(GridTest, ADayLayoutBelongsToOneSetOfOneGridAtMost)
{
    auto *layout = document.context.insertNewObject<DayLayout>(DayLayoutEntity);
    grid->dayLayouts().add(GridCellKind::Title, layout);
    // Adding to a second set takes the layout out of the first, so a move needs no separate
    // removal.
    grid->dayLayouts().add(GridCellKind::InInterval, layout);
    EXPECT_EQ(layout->owningGrid(GridCellKind::InInterval), grid);
    EXPECT_EQ(layout->owningGrid(GridCellKind::Title), nullptr);
    EXPECT_FALSE(grid->dayLayouts().contains(GridCellKind::Title, layout));
    EXPECT_TRUE(grid->dayLayouts().contains(GridCellKind::InInterval, layout));
    EXPECT_EQ(layout->grid(), grid);
    EXPECT_FALSE(grid->runtimeFlags().any());
}
