#include "LayoutFixture.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridWeekDay.h"
#include "model/ModelConstants.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/ScopedUserSetting.h"

namespace {

QStringList names(const Grid &grid)
{
    QList<GridWeekDay *> days = grid.internal_days();
    std::sort(days.begin(), days.end(),
              [](const GridWeekDay *a, const GridWeekDay *b) { return a->dayOfWeek() < b->dayOfWeek(); });
    QStringList list;
    for (GridWeekDay *day : days)
        list << day->name();
    return list;
}

} // namespace

TEST_F(LayoutTest, TheCalendarsNewWeekDayNamesReachItsGridsWhenTheUserAgrees)
{
    auto *grid = context()->insertNewObject<Grid>(GridEntity);
    layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
    grid->setupAfterInsert();
    auto *mini = context()->insertNewObject<Grid>(GridEntity);
    layout->addDisplayItemsObject(mini, CalendarLayout::PageScope::AllPages);
    mini->setGridType(Grid::MiniCalendarType);
    mini->setupAfterInsert();
    const QStringList before = names(*grid);

    const ScopedUserSetting keep(OVWeekDayNames);
    QVariantList dutch;
    for (const char *name : {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"})
        dutch.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)}});
    UserSettings::standard().setObject(dutch, OVWeekDayNames);

    const auto sync = [this](AlertAnswer answer) {
        ScriptedPrompter script;
        const ScopedPrompter scripted(script);
        script.answerAlert(answer);
        calendar->syncWeekDayNames();
        EXPECT_EQ(script.unansweredCount(), 0);
    };
    sync(AlertAnswer::Second);
    EXPECT_EQ(names(*grid), before) << "the user kept the grids' own names";
    EXPECT_EQ(calendar->weekDayName(1), QStringLiteral("maandag"));
    sync(AlertAnswer::First);
    EXPECT_EQ(names(*grid), (QStringList{"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"}));
    EXPECT_EQ(names(*mini), (QStringList{"z", "m", "d", "w", "d", "v", "z"}));
}
