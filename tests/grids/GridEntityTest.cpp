#include "GridFixture.h"

#include "elements/items/ItemConstants.h"
#include "grids/DayGrid.h"
#include "grids/WeekGrid.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/text/TextConstants.h"
#include "support/LogCapture.h"

#include <QFont>

#include <functional>

namespace {

QVariantMap relationshipsOf(const QVariantMap &dictionary)
{
    return dictionary.value(RelationshipsKey).toMap();
}

} // namespace

TEST_F(GridTest, ANewMonthGridHasItsWeekDaysColumnRecordAndFourMasters)
{
    const QList<GridWeekDay *> days = week(*grid);
    ASSERT_EQ(days.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(days[i]->dayOfWeek(), i);
        EXPECT_TRUE(days[i]->shown());
        EXPECT_EQ(days[i]->starts(), i == 0) << "Sunday starts the week";
        EXPECT_EQ(days[i]->grid(), grid);
    }
    QStringList calendarNames;
    for (int i = 0; i < 7; ++i)
        calendarNames << document.calendar->weekDayName(i);
    EXPECT_EQ(names(*grid), calendarNames) << "named after the calendar";
    EXPECT_EQ(grid->dayCount(), 7);
    EXPECT_EQ(grid->weekDayCatalogue().weekStartDay(), days[0]);

    GridDimensions *columns = grid->calendarDimensions();
    ASSERT_NE(columns, nullptr);
    EXPECT_FALSE(columns->custom());
    EXPECT_EQ(columns->calendarGrid(), grid);
    for (int i = 0; i < GridDimensions::EdgeCount; ++i)
        EXPECT_EQ(columns->column(i), GridDimensions::InvalidGridDimensionValue);
    EXPECT_TRUE(grid->internal_intervalDimensions().isEmpty());

    QSet<DisplayStyle *> masters;
    for (GridCellKind kind : AllGridCellKinds) {
        DisplayStyle *master = grid->masterStyles().master(kind);
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->gridOwningMaster(kind), grid);
        EXPECT_TRUE(master->isAnyMasterDisplayStyle());
        EXPECT_EQ(master->grid(), grid);
        masters.insert(master);
    }
    EXPECT_EQ(masters.size(), 4) << "a master of each kind";
    EXPECT_TRUE(grid->masterTitleDisplayStyle()->isGridTitleDisplayStyle());
    EXPECT_TRUE(grid->masterDayNameDisplayStyle()->isGridDayNameDisplayStyle());
    EXPECT_EQ(grid->hooks, QStringList{QStringLiteral("post offset=0 mode=0")}) << "the page's day layouts made last";

    EXPECT_EQ(Grid::copyKeys(), (QStringList{QStringLiteral("gridType"), QStringLiteral("horizSpacing"),
                                             QStringLiteral("showNonIntervalDays"), QStringLiteral("showNonIntervalEvents"),
                                             QStringLiteral("startDateString"), QStringLiteral("startMode"),
                                             QStringLiteral("startOffset"), QStringLiteral("vertSpacing"),
                                             QStringLiteral("showEvents"), QStringLiteral("showTitle"),
                                             QStringLiteral("showDayNames")}));
    EXPECT_EQ(Grid::appearanceCopyKeys(),
              (QStringList{QStringLiteral("horizSpacing"), QStringLiteral("showNonIntervalDays"),
                           QStringLiteral("showNonIntervalEvents"), QStringLiteral("vertSpacing"),
                           QStringLiteral("showEvents"), QStringLiteral("showTitle"), QStringLiteral("showDayNames")}));
}

TEST_F(GridTest, TheTitleMasterTakesTheTitlesFirstFontAndColour)
{
    // A new grid's master takes its new title's look; the factory look
    // takes the title's look again.
    auto *titled = document.newGrid<DayGrid>(DayGridEntity);
    DisplayStyle *master = titled->masterTitleDisplayStyle();
    EXPECT_EQ(master->textFont(), titled->titleAttributedString().attributeAt(FontAttributeName, 0).value<QFont>());

    const QFont font(QStringLiteral("DejaVu Serif"), 21);
    AttributedString title(QStringLiteral("March"), {{FontAttributeName, font}, {ForegroundColorAttributeName, QColor(Qt::darkRed)}});
    title.appendString(QStringLiteral(" 2008"));
    titled->setTitleAttributedString(title);
    titled->setFactoryAppearance();
    EXPECT_EQ(master->textFont(), font);
    EXPECT_EQ(master->textColor(), QColor(Qt::darkRed));
    EXPECT_EQ(master->decodedValue(DisplayStyle::keys().textFont), font) << "stored in the style too";
}

TEST_F(GridTest, ANewMiniCalendarNamesItsColumnsByTheirFirstLetter)
{
    const QStringList full{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i)
        document.renameWeekDay(i, full[i]);
    Grid *mini = document.newGrid(GridEntity, Grid::MiniCalendarType);
    EXPECT_TRUE(mini->abbreviateWeekDayName());
    EXPECT_EQ(names(*mini), (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
    EXPECT_FALSE(grid->abbreviateWeekDayName());

    // A grid turned into a mini calendar takes the first letters when its
    // names are made again; a name beginning with a composed letter keeps it whole.
    document.renameWeekDay(1, QStringLiteral("E\u0301poque"));
    grid->setGridType(Grid::MiniCalendarType);
    grid->syncWeekDayNames(WeekDayNameSource::Calendar);
    EXPECT_EQ(names(*grid), (QStringList{"S", "E\u0301", "T", "W", "T", "F", "S"}));
}

TEST_F(GridTest, WeekAndDayGridsAnswerTheirShapeAndNameTheirEntity)
{
    auto *weekGrid = document.newGrid<WeekGrid>(WeekGridEntity);
    auto *dayGrid = document.newGrid<DayGrid>(DayGridEntity);
    const struct
    {
        const Grid *grid;
        bool rows;
        bool columns;
        int maxWeeks;
        QVariant entityName;
    } cases[] = {
        {weekGrid, true, true, 1, WeekGridEntity},
        {dayGrid, false, false, 0, DayGridEntity},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entityName.toString().toStdString());
        EXPECT_EQ(c.grid->hasWeekRows(), c.rows);
        EXPECT_EQ(c.grid->hasDayColumns(), c.columns);
        EXPECT_EQ(c.grid->maxWeekCount(), c.maxWeeks);
        EXPECT_EQ(c.grid->weekCount(), 0);
        EXPECT_TRUE(c.grid->intervalName().isEmpty());
        EXPECT_TRUE(c.grid->dateInInterval(CalendarDate(2008, 7, 4)));
        EXPECT_EQ(c.grid->dictionaryRepresentation().value(EntityNameKey), c.entityName);
        EXPECT_EQ(week(*c.grid).size(), 7);
        EXPECT_NE(c.grid->masterInIntervalDisplayStyle(), nullptr);
    }
}

// Copy and paste --------------------------------------------------------------------

class GridCopyTest : public GridTest
{
protected:
    // Every stored value of the grid and of what belongs to it, by role;
    // of the day layouts only those with a look of their own, as the
    // style-less ones are made for whatever page the grid is on.
    static std::string deepSnapshot(Grid &of)
    {
        QStringList lines = storedValueLines(of, Grid::keys());
        lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("guid=")); });
        // Not the names, which a copy takes from the calendar it lands in.
        for (GridWeekDay *day : week(of))
            lines << QStringLiteral("day %1 %2 %3").arg(day->dayOfWeek()).arg(day->shown()).arg(day->starts());
        lines << QStringLiteral("columns ") + storedValueLines(*of.calendarDimensions(), GridDimensions::keys()).join(QLatin1Char(' '));
        QStringList rows;
        for (const GridDimensions *row : of.internal_intervalDimensions())
            rows << storedValueLines(*row, GridDimensions::keys()).join(QLatin1Char(' '));
        rows.sort();
        lines << rows;
        for (GridCellKind kind : AllGridCellKinds) {
            lines << QStringLiteral("master ") + storedValueLines(*of.masterStyles().master(kind), DisplayStyle::keys()).join(QLatin1Char(' '));
            QStringList layouts;
            for (const DayLayout *layout : of.dayLayouts().layouts(kind))
                if (layout->displayStyle())
                    layouts << layout->dateString() + QLatin1Char(' ')
                                   + storedValueLines(*layout->displayStyle(), DisplayStyle::keys()).join(QLatin1Char(' '));
            layouts.sort();
            lines << layouts;
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    // A grid with every part changed from the new one's.
    void customise(Grid &g)
    {
        g.setHorizSpacing(7);
        g.setShowNonIntervalEvents(true);
        g.setStartOffset(-2);
        g.setStartDateString(QStringLiteral("20080301"));
        QList<GridWeekDay *> days = week(g);
        days[0]->setShown(false);
        days[1]->setStarts(true);
        g.calendarDimensions()->setColumn(2, 0.4f);
        g.intervalDimensionsForDate(CalendarDate(2008, 3, 1))->setRow(4, 0.9f);
        g.intervalDimensionsForDate(CalendarDate(2008, 4, 1))->setRow(0, 0.1f);
        g.masterInIntervalDisplayStyle()->setFillColor(QColor(10, 20, 30));
        g.masterTitleDisplayStyle()->setShape(DisplayStyle::StarShape);
        g.masterDayNameDisplayStyle()->setDayNumberVisible(false);
        auto *styled = g.managedObjectContext()->insertNewObject<DayLayout>(DayLayoutEntity);
        styled->setDate(CalendarDate(2008, 3, 12));
        styled->setDisplayStyleFromDictionary(g.masterInIntervalDisplayStyle()->dictionaryRepresentation());
        styled->displayStyle()->setLocked(true);
        g.dayLayouts().add(GridCellKind::InInterval, styled);
        auto *plain = g.managedObjectContext()->insertNewObject<DayLayout>(DayLayoutEntity);
        plain->setDate(CalendarDate(2008, 3, 2));
        g.dayLayouts().add(GridCellKind::DayName, plain);
    }
};

TEST_F(GridCopyTest, EachKindSurvivesACopyIntoAnotherDocumentWithAllItHolds)
{
    GridDocument other;
    for (const QString &entity : {WeekGridEntity, DayGridEntity}) {
        SCOPED_TRACE(entity.toStdString());
        Grid *source = document.newGrid<Grid>(entity);
        customise(*source);
        EventLoopTurn::finish();

        auto *pasted = dynamic_cast<Grid *>(
            DisplayItem::insertFromDictionaryRepresentation(source->dictionaryRepresentation(), &other.context));
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->entity()->name(), entity);
        EXPECT_EQ(deepSnapshot(*pasted), deepSnapshot(*source));
        EXPECT_NE(pasted->dayNameLayoutForDate(CalendarDate(2008, 3, 2), WhenMissing::AnswerNothing,
                                               WhenStyleless::LeaveStyleless),
                  nullptr)
            << "a style-less layout is copied too";
        EXPECT_EQ(pasted->dayCount(), 6) << "the catalogue follows the copied week";
        EXPECT_EQ(pasted->weekDayCatalogue().weekStartDay()->dayOfWeek(), 1);
    }

    // A mini calendar is a grid type, kept through the copy; its names come
    // from the calendar it lands in.
    other.renameWeekDay(3, QStringLiteral("Quarta"));
    grid->setGridType(Grid::MiniCalendarType);
    customise(*grid);
    auto *pasted = other.newGrid<Grid>();
    pasted->setFromDictionaryRepresentation(grid->dictionaryRepresentation());
    EXPECT_EQ(pasted->gridType(), Grid::MiniCalendarType);
    EXPECT_EQ(deepSnapshot(*pasted), deepSnapshot(*grid));
    EXPECT_EQ(names(*pasted)[3], QStringLiteral("Q"));
}

TEST_F(GridCopyTest, ReadingADictionaryRegistersNoStepOfTheGridsOwnAndSetsNoPageHooks)
{
    customise(*grid);
    const QVariantMap dictionary = grid->dictionaryRepresentation();
    auto *target = document.newGrid();
    settle();
    target->hooks.clear();
    target->setFromDictionaryRepresentation(dictionary);
    EventLoopTurn::finish();
    EXPECT_TRUE(target->hooks.isEmpty()) << "the start offset is read, not moved to";
    EXPECT_EQ(document.undoManager.undoActionName(), QString()) << "one unnamed step the store recorded";
    EXPECT_EQ(target->startOffset(), -2);
}

TEST_F(GridCopyTest, TheAppearanceFormCarriesWeekDaysColumnsAndMastersOnly)
{
    customise(*grid);
    const QVariantMap full = relationshipsOf(grid->dictionaryRepresentation());
    const QVariantMap appearance = relationshipsOf(grid->defaultAppearanceDictionary());
    EXPECT_EQ(full.keys(), (QStringList{"backgroundImage", "calendarDimensions", "dayNameLayouts", "days",
                                        "inIntervalDayLayouts", "intervalDimensions", "masterDayNameDisplayStyle",
                                        "masterInIntervalDisplayStyle", "masterOutOfIntervalDisplayStyle",
                                        "masterTitleDisplayStyle", "outOfIntervalDayLayouts", "titleLayouts"}));
    EXPECT_EQ(appearance.keys(), (QStringList{"backgroundImage", "calendarDimensions", "days",
                                              "masterDayNameDisplayStyle", "masterInIntervalDisplayStyle",
                                              "masterOutOfIntervalDisplayStyle", "masterTitleDisplayStyle"}));
    EXPECT_EQ(full.value(QStringLiteral("intervalDimensions")).toList().size(), 2);
    EXPECT_EQ(full.value(QStringLiteral("days")).toList().size(), 7);
    const QVariantMap internal = grid->defaultAppearanceDictionary().value(InternalKey).toMap();
    EXPECT_TRUE(internal.contains(QStringLiteral("horizSpacing")));
    EXPECT_FALSE(internal.contains(QStringLiteral("startOffset")));
    EXPECT_FALSE(internal.contains(QStringLiteral("basePoint0X")));
}

TEST_F(GridCopyTest, DamagedRelationshipsAreLeftOutAndTheGridKeepsItsOwn)
{
    customise(*grid);
    const std::string before = deepSnapshot(*grid);
    const QVariantMap good = relationshipsOf(grid->dictionaryRepresentation());
    const QVariantList days = good.value(DaysKey).toList();
    QVariantList repeatedDay = days;
    repeatedDay[6] = days[5];
    const QVariantList sixDays = days.mid(0, 6);
    QVariantList notDictionaries = days;
    notDictionaries[2] = QStringLiteral("Tuesday");
    QVariantMap noInternal = days[4].toMap();
    noInternal.remove(InternalKey);
    QVariantList missingInternal = days;
    missingInternal[4] = noInternal;

    const QVariantMap damaged[] = {
        {{DaysKey, QVariant::fromValue(repeatedDay)}},
        {{DaysKey, QVariant::fromValue(sixDays)}},
        {{DaysKey, QVariant::fromValue(notDictionaries)}},
        {{DaysKey, QVariant::fromValue(missingInternal)}},
        {{DaysKey, QStringLiteral("all")}},
        {{QStringLiteral("masterTitleDisplayStyle"), 42}},
        {{CalendarDimensionsKey, QVariantList{1, 2}}},
        {{IntervalDimensionsKey, QVariantList{QVariantMap{{InternalKey, QVariantMap{{"row1", 0.5}}}}, 7}}},
        {{QStringLiteral("titleLayouts"), QVariantList{QStringLiteral("20080301")}}},
    };
    for (const QVariantMap &relationships : damaged) {
        SCOPED_TRACE(relationships.firstKey().toStdString());
        LogCapture log;
        grid->setFromDictionaryRepresentation({{RelationshipsKey, relationships}});
        EXPECT_EQ(deepSnapshot(*grid), before);
        EXPECT_FALSE(log.linesContaining(QStringLiteral("setRelationshipsFromDictionaryRep")).isEmpty());
    }
}

TEST_F(GridCopyTest, AWeekWithoutOneStartDayStartsOnTheFirstThatClaimsToElseOnSunday)
{
    QVariantList days = relationshipsOf(grid->dictionaryRepresentation()).value(DaysKey).toList();
    const auto withStarts = [&days](QSet<int> starting) {
        QVariantList list;
        for (int i = 0; i < days.size(); ++i) {
            QVariantMap day = days[i].toMap();
            QVariantMap internal = day.value(InternalKey).toMap();
            internal.insert(QStringLiteral("starts"), starting.contains(i));
            day.insert(InternalKey, internal);
            list.append(day);
        }
        return QVariantMap{{DaysKey, list}};
    };
    const struct
    {
        QSet<int> starting;
        int start;
    } cases[] = {{{}, 0}, {{2, 5}, 2}, {{6}, 6}};
    for (const auto &c : cases) {
        grid->setFromDictionaryRepresentation({{RelationshipsKey, withStarts(c.starting)}});
        int starts = 0;
        for (const GridWeekDay *day : week(*grid))
            starts += day->starts();
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(grid->weekDayCatalogue().weekStartDay()->dayOfWeek(), c.start);
    }
}

TEST_F(GridCopyTest, OnlyPageElementEntitiesAreMadeFromADictionary)
{
    QVariantMap dictionary = grid->dictionaryRepresentation();
    for (const QVariant &name : {QVariant(QStringLiteral("Calendar")), QVariant(QStringLiteral("DisplayStyle")),
                                 QVariant(QStringLiteral("NoSuchEntity")), QVariant(42), QVariant()}) {
        SCOPED_TRACE(name.toString().toStdString());
        dictionary.insert(EntityNameKey, name);
        const qsizetype objects = document.context.registeredObjects().size();
        LogCapture log;
        EXPECT_EQ(DisplayItem::insertFromDictionaryRepresentation(dictionary, &document.context), nullptr);
        EXPECT_EQ(document.context.registeredObjects().size(), objects);
        EXPECT_EQ(log.linesContaining(QStringLiteral("refused")).size(), 1);
    }
}

// Setters --------------------------------------------------------------------------------

TEST_F(GridTest, EachDisplayOptionIsOneNamedStep)
{
    const struct
    {
        const char *actionNameKey;
        std::function<void(Grid &)> change;
    } edits[] = {
        {"GridChangeSpacingActionName", [](Grid &g) { g.setHorizSpacing(9); }},
        {"GridChangeSpacingActionName", [](Grid &g) { g.setVertSpacing(0.5f); }},
        {"GridToggleNonIntervalDaysActionName", [](Grid &g) { g.setShowNonIntervalDays(!g.showNonIntervalDays()); }},
        {"GridToggleNonIntervalEventsActionName", [](Grid &g) { g.setShowNonIntervalEvents(!g.showNonIntervalEvents()); }},
        {"GridToggleEventsActionName", [](Grid &g) { g.setShowEvents(!g.showEvents()); }},
        {"GridToggleTitleActionName", [](Grid &g) { g.setShowTitle(!g.showTitle()); }},
        {"GridToggleDayNamesActionName", [](Grid &g) { g.setShowDayNames(!g.showDayNames()); }},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.actionNameKey);
        settle();
        const std::string before = snapshot(*grid, Grid::keys());
        edit.change(*grid);
        expectOneUndoStep(document.undoManager, [this] { return snapshot(*grid, Grid::keys()); }, before,
                          edit.actionNameKey);
    }
}

TEST_F(GridTest, SettersRegisterNothingOfTheirOwnWhileARuntimeFlagIsRaised)
{
    for (GridRuntimeFlags::Flag flag : {GridRuntimeFlags::WeekDaysChanging, GridRuntimeFlags::ReadingDictionary,
                                        GridRuntimeFlags::TitleLayoutsChanging}) {
        settle();
        {
            const GridRuntimeFlags::Scope raised = grid->runtimeFlags().raised(flag);
            grid->setHorizSpacing(grid->horizSpacing() + 1);
            grid->setStartOffset(grid->startOffset() + 1);
            week(*grid)[2]->setShown(false);
        }
        EXPECT_FALSE(grid->runtimeFlags().any()) << "lowered with its scope";
        EventLoopTurn::finish();
        EXPECT_EQ(document.undoManager.undoActionName(), QString()) << "only the store's unnamed record";
        EXPECT_TRUE(grid->hooks.size() == 1) << "no page hooks";
        week(*grid)[2]->setShown(true);
    }
}

TEST_F(GridTest, TheMonthShownChangesInsideThePageHooksAsOneStepTheStoreRecords)
{
    grid->hooks.clear();
    std::string before = snapshot(*grid, Grid::keys());
    grid->setStartOffset(3);
    EXPECT_EQ(grid->hooks, (QStringList{QStringLiteral("pre offset=0 mode=0"), QStringLiteral("post offset=3 mode=0")}));
    expectOneUndoStep(document.undoManager, [this] { return snapshot(*grid, Grid::keys()); }, before,
                      "GridChangeStartOffsetActionName");

    settle();
    grid->hooks.clear();
    before = snapshot(*grid, Grid::keys());
    grid->setStartMode(Grid::OwnDateStart);
    EXPECT_EQ(grid->hooks, (QStringList{QStringLiteral("pre offset=3 mode=0"), QStringLiteral("post offset=3 mode=1")}));
    expectOneUndoStep(document.undoManager, [this] { return snapshot(*grid, Grid::keys()); }, before,
                      "GridChangeStartModeActionName");

    // The same mode again moves nothing and records nothing.
    settle();
    grid->hooks.clear();
    grid->setStartMode(Grid::OwnDateStart);
    EventLoopTurn::finish();
    EXPECT_TRUE(grid->hooks.isEmpty());
    EXPECT_FALSE(document.undoManager.canUndo());
}

// Change reactions -------------------------------------------------------------------------

TEST_F(GridTest, DisplayOptionsDropTheCellsAndAskForTheOverlayWhenStylesAreSelected)
{
    int overlayUpdates = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        DisplayItemNeedsOverlaySelectionUpdateNotification, static_cast<const ManagedObject *>(grid),
        [&overlayUpdates](const Notification &) { ++overlayUpdates; });
    const auto withCells = [this] {
        grid->dayShapeCache().insert({CalendarDate(2008, 1, 1), QRectF(0, 0, 10, 10), Region(QRectF(0, 0, 10, 10)), {}});
    };

    withCells();
    grid->setShowTitle(false);
    EXPECT_TRUE(grid->dayShapeCache().isEmpty());
    EXPECT_EQ(overlayUpdates, 0) << "nothing selected";

    grid->selection().setSelectedDisplayStyles({grid->masterInIntervalDisplayStyle()});
    withCells();
    grid->setShowTitle(true);
    EXPECT_TRUE(grid->dayShapeCache().isEmpty());
    EXPECT_EQ(overlayUpdates, 1);
    withCells();
    grid->setVertSpacing(2);
    EXPECT_EQ(overlayUpdates, 2);
    EXPECT_TRUE(grid->dayShapeCache().isEmpty());

    // A week day shown or hidden clears the selection and the columns follow.
    week(*grid)[6]->setShown(false);
    EXPECT_TRUE(grid->selection().selectedDisplayStyles().isEmpty());
    EXPECT_EQ(grid->dayCount(), 6);
}

TEST_F(GridTest, ANewSizeDropsTheCells)
{
    for (const auto &resize : {std::function<void()>([this] { grid->setWidth(250); }),
                               std::function<void()>([this] { grid->setHeight(180); })}) {
        grid->dayShapeCache().insert({CalendarDate(2008, 1, 1), {}, {}, {}});
        resize();
        EXPECT_TRUE(grid->dayShapeCache().isEmpty());
    }
    EXPECT_EQ(grid->gridRect().width(), 242) << "the new width inside the 4-point margins";
}

TEST_F(GridTest, CellsAreUnitedOverDatesAndKeptWhileBeingMade)
{
    GridDayShapes &cells = grid->dayShapeCache();
    for (int day = 1; day <= 3; ++day)
        cells.insert({CalendarDate(2008, 1, day), {}, Region(QRectF(10 * day, 0, 10, 10)),
                      day == 2 ? Region(QRectF(22, 2, 2, 2)) : Region()});
    EXPECT_EQ(cells.shapeFromDate(CalendarDate(2007, 12, 31), CalendarDate(2008, 1, 2, 15, 0)),
              Region(QRectF(10, 0, 20, 10)));
    EXPECT_EQ(cells.obstaclesFromDate(CalendarDate(2008, 1, 1), CalendarDate(2008, 1, 3)), Region(QRectF(22, 2, 2, 2)));
    EXPECT_TRUE(cells.shapeFromDate(CalendarDate(2008, 1, 3), CalendarDate(2008, 1, 1)).isEmpty());
    {
        const auto building = cells.building();
        grid->needsDisplay();
        EXPECT_FALSE(cells.isEmpty()) << "not dropped while being made";
    }
    grid->needsDisplay();
    EXPECT_TRUE(cells.isEmpty());
}

// What the styles ask ---------------------------------------------------------------------------

TEST_F(GridTest, TitleAndDayNameCellsHaveNoDayNumberAndARectangularFrame)
{
    auto *titleLayout = document.context.insertNewObject<DayLayout>(DayLayoutEntity);
    titleLayout->setDisplayStyleFromDictionary({});
    grid->dayLayouts().add(GridCellKind::Title, titleLayout);
    auto *dayLayout = document.context.insertNewObject<DayLayout>(DayLayoutEntity);
    dayLayout->setDisplayStyleFromDictionary({});
    grid->dayLayouts().add(GridCellKind::InInterval, dayLayout);
    const struct
    {
        DisplayStyle *style;
        bool dayCell;
    } cases[] = {
        {grid->masterInIntervalDisplayStyle(), true}, {grid->masterOutOfIntervalDisplayStyle(), true},
        {grid->masterTitleDisplayStyle(), false},     {grid->masterDayNameDisplayStyle(), false},
        {titleLayout->displayStyle(), false},         {dayLayout->displayStyle(), true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.style->canEditDayNumber(), c.dayCell);
        EXPECT_EQ(grid->displayStyleFrameCanBeNonRectangular(c.style), c.dayCell);
        EXPECT_TRUE(c.style->canEditImage());
    }
    EXPECT_EQ(titleLayout->displayStyle()->grid(), grid);
    EXPECT_TRUE(titleLayout->displayStyle()->isGridTitleDisplayStyle());
    EXPECT_FALSE(titleLayout->displayStyle()->isAnyMasterDisplayStyle());
}

TEST_F(GridTest, ATitleStylesColourAndFontAreTheTitlesAndChangeItInTheStylesStep)
{
    grid->setTitleAttributedString(AttributedString(QStringLiteral("Spring"),
                                                    {{ForegroundColorAttributeName, QColor(Qt::blue)}}));
    settle();
    DisplayStyle *master = grid->masterTitleDisplayStyle();
    EXPECT_EQ(master->textColor(), QColor(Qt::blue)) << "the title's colour, whatever the style stores";

    const auto state = [this, master] {
        return snapshot(*master, DisplayStyle::keys()) + "\n" + grid->titleAttributedString().attributeAt(
                   ForegroundColorAttributeName, 5).value<QColor>().name().toStdString();
    };
    const std::string before = state();
    master->setTextColor(QColor(Qt::green));
    EXPECT_EQ(grid->titleAttributedString().attributeAt(ForegroundColorAttributeName, 3), QColor(Qt::green));
    expectOneUndoStep(document.undoManager, state, before, "ChangeColorActionName");

    // A day-name font changes the height of the day-name band.
    grid->dayShapeCache().insert({CalendarDate(2008, 1, 1), {}, {}, {}});
    grid->masterDayNameDisplayStyle()->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 30));
    EXPECT_TRUE(grid->dayShapeCache().isEmpty());
}

TEST_F(GridTest, AMasterRoleIsExclusive)
{
    DisplayStyle *style = grid->masterOutOfIntervalDisplayStyle();
    DisplayStyle *oldTitle = grid->masterTitleDisplayStyle();
    grid->masterStyles().setMaster(GridCellKind::Title, style);
    EXPECT_EQ(grid->masterTitleDisplayStyle(), style);
    EXPECT_EQ(grid->masterOutOfIntervalDisplayStyle(), nullptr) << "the style left its other role";
    EXPECT_EQ(style->gridOwningMaster(GridCellKind::OutOfInterval), nullptr);
    EXPECT_EQ(oldTitle->gridOwningMaster(GridCellKind::Title), nullptr);
    EXPECT_EQ(grid->masterStyles().kindOf(style), GridCellKind::Title);
    EXPECT_FALSE(oldTitle->isAnyMasterDisplayStyle());
}
