#include "DocumentSnapshot.h"
#include "LayoutFixture.h"

#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridDimensions.h"
#include "grids/GridWeekDay.h"
#include "grids/MonthGrid.h"
#include "model/DisplayStyle.h"
#include "platform/text/TextConstants.h"
#include "support/StoreFormatText.h"

#include <QFile>
#include <QFont>
#include <QTemporaryDir>

namespace {

// The grids with their week days, size records, day layouts and styles.
bool isGridPart(const ManagedObjectContext &context, const EntityDescription &entity)
{
    return entity.isKindOfEntity(context.model().entity(GridEntity))
        || QStringList{GridWeekDayEntity, GridDimensionsEntity, DayLayoutEntity, DisplayStyleEntity,
                       QStringLiteral("CalendarImage")}
               .contains(entity.name());
}

GridWeekDay *weekDay(const Grid &grid, int dayOfWeek)
{
    for (GridWeekDay *day : grid.internal_days())
        if (day->dayOfWeek() == dayOfWeek)
            return day;
    return nullptr;
}

} // namespace

TEST_F(LayoutTest, GridsOfEachKindWithTheirWeekDaysSizesAndStylesReopenEqual)
{
    const struct
    {
        QString entity;
        int gridType;
    } kinds[] = {{GridEntity, Grid::MonthGridType}, {GridEntity, Grid::MiniCalendarType}, {WeekGridEntity, 0},
                 {DayGridEntity, 0}};
    QList<Grid *> grids;
    int n = 0;
    for (const auto &kind : kinds) {
        auto *grid = context()->insertNewObject<Grid>(kind.entity);
        layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
        grid->setGridType(kind.gridType);
        ++n;
        grid->setupAfterInsert();
        // Over the kind's own title, before the look that follows it.
        grid->setTitleAttributedString(AttributedString(
            QStringLiteral("Grid %1").arg(n), {{FontAttributeName, QFont(QStringLiteral("DejaVu Sans"), 10 + n)}}));
        grid->setupAppearanceAfterInsert();
        grid->setHorizSpacing(n);
        grid->setShowDayNames(n % 2 == 0);
        grid->setStartMode(n % 2);
        grid->setStartOffset(-n);
        grid->setStartDateString(QStringLiteral("2008%1").arg(n, 2, 10, QLatin1Char('0')) + QStringLiteral("01"));
        weekDay(*grid, n)->setStarts(true);
        weekDay(*grid, 6 - n)->setShown(false);
        weekDay(*grid, 0)->setName(QStringLiteral("Sun %1").arg(n));
        grid->calendarDimensions()->setColumn(n, 0.1f * n);
        grid->intervalDimensionsForDate(CalendarDate(2008, n, 1))->setRow(n, 0.05f * n);
        grid->masterInIntervalDisplayStyle()->setFillMode(DisplayStyle::GradientFill);
        grid->masterInIntervalDisplayStyle()->setFillEndColor(QColor::fromHsv(n * 60, 200, 200, 100));
        grid->masterTitleDisplayStyle()->setShape(DisplayStyle::StarShape);
        grid->masterDayNameDisplayStyle()->setTextFont(QFont(QStringLiteral("DejaVu Serif"), 8 + n));
        auto *day = context()->insertNewObject<DayLayout>(DayLayoutEntity);
        day->setDate(CalendarDate(2008, 1, 10 + n));
        day->setDisplayStyleFromDictionary(grid->masterInIntervalDisplayStyle()->dictionaryRepresentation());
        day->displayStyle()->setLocked(true);
        day->displayStyle()->setFrameThickness(n);
        grid->dayLayouts().add(GridCellKind::InInterval, day);
        auto *title = context()->insertNewObject<DayLayout>(DayLayoutEntity);
        title->setDate(CalendarDate(2008, 1, 1));
        grid->dayLayouts().add(GridCellKind::Title, title);
        grids << grid;
    }
    EventLoopTurn::finish();

    const std::map<QString, std::string> before = documentSnapshot(document, isGridPart);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context()->save(path, &error)) << error.toStdString();

    CalendarDocument reopened;
    ASSERT_TRUE(reopened.managedObjectContext()->load(path, &error)) << error.toStdString();
    EXPECT_EQ(documentSnapshot(reopened, isGridPart), before);
    EXPECT_FALSE(reopened.managedObjectContext()->hasChanges()) << "opening changed nothing";

    // What the grids work out from their values reads back too.
    n = 0;
    for (const Grid *grid : grids) {
        ++n;
        SCOPED_TRACE(n);
        auto *again = dynamic_cast<Grid *>(reopened.managedObjectContext()->objectWithURI(grid->objectURI()));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->entity()->name(), grid->entity()->name());
        EXPECT_EQ(again->gridType(), grid->gridType());
        EXPECT_EQ(again->dayCount(), 6);
        EXPECT_EQ(again->weekDayCatalogue().weekStartDay()->dayOfWeek(), n);
        GridDimensions *month = again->intervalDimensionsForDate(CalendarDate(2008, n, 1), WhenMissing::AnswerNothing);
        ASSERT_NE(month, nullptr);
        EXPECT_FLOAT_EQ(month->row(n), 0.05f * n);
        EXPECT_EQ(again->masterDayNameDisplayStyle()->textFont(), grid->masterDayNameDisplayStyle()->textFont());
        EXPECT_EQ(again->masterTitleDisplayStyle()->textFont().pointSize(), 10 + n) << "the title's";
        const DayLayout *own = again->dayLayoutForDate(CalendarDate(2008, 1, 10 + n), WhenMissing::AnswerNothing);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(own->displayStyle(), nullptr);
        EXPECT_EQ(own->displayStyle()->grid(), again);
    }
}

// New grids' day numbers are obstacles the events flow around; a grid saved
// before they were keeps its numbers under the events.
TEST_F(LayoutTest, DayNumbersOfGridsSavedBeforeTheyCausedWrapStayUnderTheEvents)
{
    auto *grid = context()->insertNewObject<MonthGrid>(MonthGridEntity);
    layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
    grid->setupAfterInsert();
    grid->setupAppearanceAfterInsert();
    for (DisplayStyle *master : {grid->masterInIntervalDisplayStyle(), grid->masterOutOfIntervalDisplayStyle()})
        EXPECT_TRUE(master->dayNumberCausesWrap());
    EXPECT_TRUE(context()->insertNewObject<DisplayStyle>(DisplayStyleEntity)->dayNumberCausesWrap()) << "the default";
    grid->masterOutOfIntervalDisplayStyle()->setDayNumberCausesWrap(false);
    EventLoopTurn::finish();
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context()->save(path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();

    const struct
    {
        const char *what;
        QByteArray content;
        bool inMonthWraps;
    } files[] = {
        {"this format", saved, true},
        // The earlier format left out the numbers that did not wrap.
        {"the format before", QByteArray(saved).replace(currentFormat(), "format=\"2\""), false},
    };
    for (const auto &[what, content, inMonthWraps] : files) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        CalendarDocument reopened;
        ASSERT_TRUE(reopened.managedObjectContext()->load(path, &error)) << error.toStdString();
        auto *again = dynamic_cast<Grid *>(reopened.managedObjectContext()->objectWithURI(grid->objectURI()));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->masterInIntervalDisplayStyle()->dayNumberCausesWrap(), inMonthWraps);
        EXPECT_FALSE(again->masterOutOfIntervalDisplayStyle()->dayNumberCausesWrap());
    }
}
