#include "GridFixture.h"

#include "elements/items/ItemConstants.h"
#include "platform/notify/NotificationCenter.h"

#include <QCoreApplication>

namespace {

int recordCount(const OVManagedObjectContext &context)
{
    FetchRequest request;
    request.entityName = GridDimensionsEntity;
    return int(context.executeFetchRequest(request).size());
}

} // namespace

TEST_F(GridTest, EachMonthHasOneRowRecordMadeOnItsFirstLookup)
{
    const int columnsOnly = recordCount(document.context);
    EXPECT_EQ(grid->intervalDimensionsForDate(CalendarDate(2008, 3, 1), WhenMissing::AnswerNothing), nullptr);
    EXPECT_EQ(recordCount(document.context), columnsOnly) << "looking without making makes nothing";

    GridDimensions *march = grid->intervalDimensionsForDate(CalendarDate(2008, 3, 1));
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(grid->intervalDimensionsForDate(CalendarDate(2008, 3, 1, 18, 30)), march) << "the day, not the time";
    GridDimensions *april = grid->intervalDimensionsForDate(CalendarDate(2008, 4, 1));
    EXPECT_NE(april, march);
    EXPECT_EQ(recordCount(document.context), columnsOnly + 2);
    EXPECT_EQ(march->date(), CalendarDate(2008, 3, 1));
    EXPECT_EQ(march->intervalGrid(), grid);
    EXPECT_EQ(march->owningGrid(), grid);
    EXPECT_EQ(grid->dimensionsLookup().dimensionsByDate().size(), 2);

    // A fresh record leaves every row even.
    EXPECT_FALSE(march->custom());
    for (int i = 0; i < GridDimensions::EdgeCount; ++i)
        EXPECT_EQ(march->row(i), GridDimensions::InvalidGridDimensionValue);

    // Undo takes the made record away, and the catalogue forgets it.
    settle();
    grid->intervalDimensionsForDate(CalendarDate(2008, 5, 1));
    EventLoopTurn::finish();
    document.undoManager.undo();
    EXPECT_EQ(grid->intervalDimensionsForDate(CalendarDate(2008, 5, 1), WhenMissing::AnswerNothing), nullptr);
    EXPECT_EQ(grid->internal_intervalDimensions().size(), 2);
}

TEST_F(GridTest, OneCustomEdgeMarksTheRecordAndResetUnsetsAll)
{
    GridDimensions *march = grid->intervalDimensionsForDate(CalendarDate(2008, 3, 1));
    int redraws = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        DisplayItemNeedsDisplayNotification, static_cast<const ManagedObject *>(grid),
        [&redraws](const Notification &) { ++redraws; });

    march->setRow(3, 0.45f);
    EXPECT_TRUE(march->custom());
    for (int i = 0; i < GridDimensions::EdgeCount; ++i)
        EXPECT_EQ(march->row(i), i == 3 ? 0.45f : GridDimensions::InvalidGridDimensionValue);
    march->setColumn(9, 0.5f);
    march->setRow(10, 0.2f);
    EXPECT_EQ(march->row(10), GridDimensions::InvalidGridDimensionValue) << "ten edges only";

    grid->dayShapeCache().insert({CalendarDate(2008, 3, 1), {}, {}, {}});
    QCoreApplication::processEvents();
    redraws = 0;
    march->reset();
    EXPECT_EQ(redraws, 0) << "queued, not posted at once";
    QCoreApplication::processEvents();
    EXPECT_FALSE(march->custom());
    for (int i = 0; i < GridDimensions::EdgeCount; ++i) {
        EXPECT_EQ(march->row(i), GridDimensions::InvalidGridDimensionValue);
        EXPECT_EQ(march->column(i), GridDimensions::InvalidGridDimensionValue);
    }
    EXPECT_TRUE(grid->dayShapeCache().isEmpty());
    EXPECT_EQ(redraws, 1) << "one coalesced redraw when the real event loop goes round";
}

TEST_F(GridTest, TheColumnRecordWritesNoMonth)
{
    const QVariantMap internal = grid->calendarDimensions()->dictionaryRepresentation().value(InternalKey).toMap();
    EXPECT_FALSE(internal.contains(QStringLiteral("date")));
    EXPECT_EQ(internal.size(), 21);
    const QVariantMap month =
        grid->intervalDimensionsForDate(CalendarDate(2008, 2, 1))->dictionaryRepresentation().value(InternalKey).toMap();
    EXPECT_EQ(month.value(QStringLiteral("date")).value<CalendarDate>(), CalendarDate(2008, 2, 1));
}
