#include "GridFixture.h"

#include "model/ModelConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "support/LogCapture.h"
#include "support/ScopedUserSetting.h"

#include <functional>

namespace {

// The user's week-day names, with the setting put back afterwards.
class ScopedWeekDayNamesSetting : public ScopedUserSetting
{
public:
    explicit ScopedWeekDayNamesSetting(const QStringList &names)
        : ScopedUserSetting(OVWeekDayNames)
    {
        QVariantList list;
        for (const QString &name : names)
            list.append(QVariantMap{{QStringLiteral("name"), name}});
        UserSettings::standard().setObject(list, OVWeekDayNames);
    }
};

} // namespace

class GridWeekDayTest : public GridTest
{
protected:
    // Every stored value of every week day.
    std::string weekSnapshot() const
    {
        QStringList lines;
        for (const GridWeekDay *day : week(*grid))
            lines << storedValueLines(*day, GridWeekDay::keys()).join(QLatin1Char(' '));
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    GridWeekDay *day(int dayOfWeek) const { return week(*grid)[dayOfWeek]; }
};

TEST_F(GridWeekDayTest, EachSetterIsOneNamedStepAndANewFirstDayTakesOverTheWeek)
{
    names(*grid);
    const struct
    {
        const char *actionNameKey;
        std::function<void()> change;
    } edits[] = {
        {"GridWDChangeShownActionName", [this] { day(6)->setShown(false); }},
        {"GridWDChangeNameActionName", [this] { day(2)->setName(QStringLiteral("Mardi")); }},
        {"GridWDChangeStartWeekdayActionName", [this] { day(1)->setStarts(true); }},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.actionNameKey);
        settle();
        const std::string before = weekSnapshot();
        edit.change();
        expectOneUndoStep(document.undoManager, [this] { return weekSnapshot(); }, before, edit.actionNameKey);
    }
    EXPECT_FALSE(day(0)->starts()) << "Monday took over from Sunday";
    EXPECT_EQ(grid->weekDayCatalogue().weekStartDay(), day(1));
    EXPECT_EQ(grid->weekDayCatalogue().allWeekDaysByIndex().first(), day(1));
    EXPECT_EQ(grid->weekDayCatalogue().allWeekDaysByIndex().last(), day(0)) << "Sunday is the last column";
    EXPECT_EQ(grid->dayCount(), 6) << "Saturday stays hidden";
    EXPECT_EQ(day(2)->name(), QStringLiteral("Mardi"));
}

TEST_F(GridWeekDayTest, OnlyANewFirstDayIsToldToTheGrid)
{
    day(3)->setStarts(false);
    EXPECT_TRUE(day(0)->starts()) << "Sunday keeps the week";
    day(0)->setStarts(false);
    for (const GridWeekDay *each : week(*grid))
        EXPECT_FALSE(each->starts());
    EXPECT_EQ(grid->weekDayCatalogue().weekStartDay(), day(0)) << "no new first day: the columns are not made again";
}

TEST_F(GridWeekDayTest, RegistrationComesBackWhenTheCounterIsLoweredAsOftenAsRaised)
{
    GridWeekDay *monday = day(1);
    monday->suppressCustomUndoReg();
    monday->suppressCustomUndoReg();
    monday->setShown(false);
    monday->unsuppressCustomUndoReg();
    monday->unsuppressCustomUndoReg();
    monday->unsuppressCustomUndoReg();
    EXPECT_FALSE(monday->customUndoRegSuppressed());
    EventLoopTurn::finish();
    EXPECT_EQ(document.undoManager.undoActionName(), QString());
    settle();
    monday->setShown(true);
    EventLoopTurn::finish();
    EXPECT_EQ(document.undoManager.undoActionName(), localizedUndoActionName("GridWDChangeShownActionName"));
}

TEST_F(GridWeekDayTest, NamesFollowTheSettingOrTheCalendar)
{
    const ScopedWeekDayNamesSetting setting({"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"});
    document.renameWeekDay(3, QStringLiteral("Woensdag"));
    names(*grid);
    settle();

    grid->syncWeekDayNames(WeekDayNameSource::UserSetting);
    EXPECT_EQ(names(*grid)[3], QStringLiteral("Mercredi"));
    EXPECT_EQ(names(*grid)[0], QStringLiteral("Dimanche"));
    EventLoopTurn::finish();
    EXPECT_EQ(document.undoManager.undoActionName(), localizedUndoActionName("GridWDChangeNameActionName"));

    grid->syncWeekDayNames();
    EXPECT_EQ(names(*grid)[3], QStringLiteral("Woensdag")) << "the calendar's names";

    // The calendar renames a day: its grids follow.
    document.renameWeekDay(5, QStringLiteral("Vrijdag"));
    grid->calendarIntervalNamesChanged();
    EXPECT_EQ(names(*grid)[5], QStringLiteral("Vrijdag"));

    Grid *mini = document.newGrid(GridEntity, Grid::MiniCalendarType);
    mini->syncWeekDayNames(WeekDayNameSource::UserSetting);
    EXPECT_EQ(names(*mini), (QStringList{"D", "L", "M", "M", "J", "V", "S"}));
}

TEST_F(GridWeekDayTest, ASettingWithoutTheDayLeavesTheNameAndSaysSo)
{
    const ScopedWeekDayNamesSetting setting({"Su", "Mo", "Tu"});
    const QString before = day(5)->name();
    LogCapture log;
    day(5)->syncName(WeekDayNameSource::UserSetting);
    EXPECT_EQ(day(5)->name(), before);
    EXPECT_EQ(log.linesContaining(QStringLiteral("GridWeekDay::syncName exception")).size(), 1);
    day(2)->syncName(WeekDayNameSource::UserSetting);
    EXPECT_EQ(day(2)->name(), QStringLiteral("Tu"));
}

TEST_F(GridWeekDayTest, ADictionaryNeverNamesAWeekDay)
{
    document.renameWeekDay(4, QStringLiteral("Donnerstag"));
    GridWeekDay *thursday = day(4);
    const QString before = thursday->name();
    thursday->setFromDictionaryRepresentation(
        {{InternalKey, QVariantMap{{"name", "Bogus"}, {"shown", false}, {"dayOfWeek", 4}}}});
    EXPECT_FALSE(thursday->shown());
    EXPECT_EQ(thursday->name(), before);
    EXPECT_FALSE(thursday->dictionaryRepresentation().value(InternalKey).toMap().contains(QStringLiteral("name")));
}

TEST_F(GridWeekDayTest, ReadingAnUnnamedDayStoresNothingAndFollowsTheCalendar)
{
    // As a week day of a file that stored no name.
    day(3)->setPrimitiveValueForKey(QVariant(), GridWeekDay::keys().name.name());
    document.renameWeekDay(3, QStringLiteral("Mittwoch"));
    settle();
    const std::string stored = weekSnapshot();
    const qsizetype updated = document.context.updatedObjects().size();
    int notices = 0;
    const NotificationObserver observer =
        NotificationCenter::defaultCenter().addObserver(QString(), nullptr, [&notices](const Notification &) { ++notices; });

    const GridWeekDay &wednesday = *day(3);
    EXPECT_EQ(wednesday.name(), QStringLiteral("Mittwoch"));
    EXPECT_EQ(weekSnapshot(), stored) << "a read stores no name";
    EXPECT_EQ(document.context.updatedObjects().size(), updated);
    EXPECT_EQ(notices, 0);
    EventLoopTurn::finish();
    EXPECT_FALSE(document.undoManager.canUndo()) << "a read is no undo step";

    // Never stored, the name is the calendar's as it is now, not as first read.
    document.renameWeekDay(3, QStringLiteral("Woensdag"));
    EXPECT_EQ(wednesday.name(), QStringLiteral("Woensdag"));
}
