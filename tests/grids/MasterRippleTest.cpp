#include "GridFixture.h"

#include "elements/items/ItemConstants.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"

#include "platform/notify/NotificationCenter.h"

#include <QCoreApplication>

// In January's grid: an unlocked, a locked and a style-less in-interval day,
// an unlocked out-of-interval day and an unlocked title, each with a picture
// but the locked day and the style-less one.
class MasterRippleTest : public GridTest
{
protected:
    MasterRippleTest()
    {
        master = grid->masterInIntervalDisplayStyle();
        unlocked = ownLayout(GridCellKind::InInterval, CalendarDate(2008, 1, 14));
        locked = ownLayout(GridCellKind::InInterval, CalendarDate(2008, 1, 15));
        locked->displayStyle()->setLocked(true);
        styleless = grid->dayLayoutForDate(CalendarDate(2008, 1, 16), WhenMissing::Create, WhenStyleless::LeaveStyleless);
        otherKind = ownLayout(GridCellKind::OutOfInterval, CalendarDate(2008, 2, 1));
        title = ownLayout(GridCellKind::Title, CalendarDate(2008, 1, 1));
        withPicture(master);
        for (DayLayout *layout : {unlocked, otherKind, title})
            withPicture(layout->displayStyle());
        settle();
    }

    DayLayout *ownLayout(GridCellKind kind, const CalendarDate &date)
    {
        return grid->dayLayouts().layoutForDate(kind, date, WhenMissing::Create, WhenStyleless::CopyMaster);
    }

    void withPicture(DisplayStyle *style)
    {
        style->setCalendarImage(document.context.insertNewObject<CalendarImage>(CalendarImageEntity));
    }

    // Every stored value of the master and of the days' looks and pictures.
    std::string looks() const
    {
        QStringList lines = storedValueLines(*master, DisplayStyle::keys());
        for (const DayLayout *layout : {unlocked, locked, styleless, otherKind, title}) {
            const DisplayStyle *style = layout->displayStyle();
            lines << layout->dateString() + QLatin1Char(':');
            if (style)
                lines << storedValueLines(*style, DisplayStyle::keys());
            if (const CalendarImage *picture = style ? style->calendarImage() : nullptr)
                lines << storedValueLines(*picture, CalendarImage::keys());
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    DisplayStyle *master = nullptr;
    DayLayout *unlocked = nullptr;
    DayLayout *locked = nullptr;
    DayLayout *styleless = nullptr;
    DayLayout *otherKind = nullptr;
    DayLayout *title = nullptr;
};

TEST_F(MasterRippleTest, AMastersChangeReachesTheUnlockedDaysOfItsKindInTheSameStep)
{
    std::string before = looks();
    master->setFillColor(Qt::green);
    EXPECT_EQ(unlocked->displayStyle()->fillColor(), QColor(Qt::green));
    EXPECT_EQ(locked->displayStyle()->fillColor(), QColor(Qt::white));
    EXPECT_EQ(styleless->displayStyle(), nullptr) << "it follows the master anyway";
    EXPECT_EQ(otherKind->displayStyle()->fillColor(), QColor(Qt::white));
    EXPECT_EQ(title->displayStyle()->fillColor(), QColor(Qt::white));
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, "ChangeColorActionName");

    // A setter that changes several values copies each.
    settle();
    before = looks();
    master->setShape(DisplayStyle::StarShape);
    EXPECT_EQ(unlocked->displayStyle()->shape(), DisplayStyle::StarShape);
    EXPECT_FLOAT_EQ(unlocked->displayStyle()->shapeParam1(), 0.5f);
    EXPECT_FLOAT_EQ(unlocked->displayStyle()->shapeParam2(), 0.5f);
    EXPECT_EQ(locked->displayStyle()->shape(), DisplayStyle::RectangleShape);
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, "ChangeFrameShapeActionName");

    // The master's picture too, onto the days' own pictures only.
    settle();
    before = looks();
    master->calendarImage()->setAlpha(0.25f);
    EXPECT_FLOAT_EQ(unlocked->displayStyle()->calendarImage()->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(otherKind->displayStyle()->calendarImage()->alpha(), 1.0f);
    EXPECT_EQ(locked->displayStyle()->calendarImage(), nullptr) << "no picture is made";
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, "ChangeImageAlphaActionName");
}

TEST_F(MasterRippleTest, TheRealEventLoopClosesTheMastersChangeAndItsCopiesAsOneStep)
{
    const std::string before = looks();
    master->setFrameThickness(3);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(unlocked->displayStyle()->frameThickness(), 3.0f);
    EXPECT_EQ(document.undoManager.undoActionName(), localizedUndoActionName("ChangeFrameThicknessActionName"));
    document.undoManager.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(looks(), before);
    EXPECT_FALSE(document.undoManager.canUndo());
}

TEST_F(MasterRippleTest, NothingIsCopiedWhileUndoOrRedoChangesAMaster)
{
    // A step whose undo and redo change the master's fill, as a step the
    // store recorded would.
    document.undoManager.registerUndo(master, [this] { master->setFillColor(Qt::yellow); });
    EventLoopTurn::finish();
    document.undoManager.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(master->fillColor(), QColor(Qt::yellow));
    EXPECT_EQ(unlocked->displayStyle()->fillColor(), QColor(Qt::white));
    document.undoManager.redo();
    EventLoopTurn::finish();
    EXPECT_EQ(unlocked->displayStyle()->fillColor(), QColor(Qt::white));
}

TEST_F(MasterRippleTest, TheGridIsDrawnOnceForTheWholeRipple)
{
    int redraws = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        DisplayItemNeedsDisplayNotification, static_cast<const ManagedObject *>(grid),
        [&redraws](const Notification &) { ++redraws; });
    grid->dayShapeCache().insert({CalendarDate(2008, 1, 1), QRectF(0, 0, 10, 10), Region(QRectF(0, 0, 10, 10)), {}});
    master->setFillMode(DisplayStyle::GradientFill);
    EXPECT_TRUE(grid->dayShapeCache().isEmpty()) << "the cells are made again";
    EventLoopTurn::finish();
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(grid->redraw().drawingSuppressed());
    EXPECT_FALSE(grid->dayStyles().isRippling());
}
