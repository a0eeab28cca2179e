#include "LayoutFixture.h"

#include "grids/DayLayout.h"
#include "grids/GridConstants.h"
#include "grids/MonthGrid.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "support/OneUndoStep.h"
#include "support/RecordingGridPageView.h"

#include <QTemporaryDir>

namespace {

const CalendarDate January16(2008, 1, 16);
const CalendarDate January23(2008, 1, 23);

std::string dateText(const CalendarDate &date)
{
    return date.isNull() ? "none" : date.descriptionDateOnly().toStdString();
}

} // namespace

// A month grid on the document's January page with the event "Lunch" on
// the 16th, laid out over the top half of its cell.
class MonthGridMouseTest : public LayoutTest
{
protected:
    MonthGridMouseTest()
        : grid(context()->insertNewObject<MonthGrid>(MonthGridEntity))
    {
        layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
        grid->setupAfterInsert();
        grid->setWidth(700);
        grid->setHeight(520);
        lunch = newEvent(QStringLiteral("Lunch"), January16);
        settle();
    }

    QRectF cell(const CalendarDate &date) { return grid->dayShapes().dayForDate(date)->rect; }
    QRectF lunchFrame()
    {
        const QRectF day = cell(January16);
        return QRectF(day.topLeft(), QSizeF(day.width(), day.height() / 2));
    }
    // The events' layout is the drawing's; here Lunch is placed by hand.
    void layOutLunch()
    {
        grid->dayShapes();
        grid->dayShapeCache().clearEventShapes();
        grid->dayShapeCache().addEventShape(January16, GridEventShape{lunch, Region(lunchFrame())});
    }
    QPointF page(const QPointF &gridPoint) const { return grid->convertPointToLayout(gridPoint); }
    GridMouseEvent click(const QPointF &gridPoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int clicks = 1)
    {
        return GridMouseEvent{page(gridPoint), modifiers, clicks};
    }
    bool pressOnLunch(const QPointF &gridPoint)
    {
        layOutLunch();
        return grid->didClickCalendarEventWithEvent(click(gridPoint), view);
    }
    QStringList eventDays()
    {
        QStringList days;
        for (ManagedObject *object : calendar->allEvents())
            if (auto *event = dynamic_cast<Event *>(object); event && !event->isDeleted())
                days << QStringLiteral("%1 %2").arg(event->title(), QString::fromStdString(dateText(event->startDate())));
        days.sort();
        return days;
    }
    bool hasOwnStyle(const CalendarDate &date)
    {
        const DayLayout *day = grid->dayLayoutForDate(date, WhenMissing::AnswerNothing);
        return day && day->displayStyle();
    }
    std::string eventSnapshot() { return eventDays().join(QLatin1Char(',')).toStdString(); }

    // A 40 by 25 picture file.
    QString pictureFile()
    {
        const QString path = folder.filePath(QStringLiteral("green.png"));
        QImage picture(40, 25, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        picture.save(path);
        return path;
    }

    MonthGrid *grid;
    CalendarEvent *lunch = nullptr;
    RecordingGridPageView view;
    QTemporaryDir folder;
};

TEST_F(MonthGridMouseTest, AnEventDraggedToAnotherDayMovesThereAsOneUndoStep)
{
    const QPointF start = lunchFrame().center();
    ASSERT_TRUE(pressOnLunch(start));
    EXPECT_TRUE(grid->isOnlyEventSelected(lunch));
    const std::string before = eventSnapshot();
    view.drag(page(cell(January23).center()));
    EXPECT_EQ(grid->eventDragFeedback().draggingEvent, lunch);
    EXPECT_EQ(dateText(grid->eventDragFeedback().draggingEventInDate), dateText(January23));
    EXPECT_FALSE(grid->eventDragFeedback().draggedEventImage.isNull());
    EXPECT_EQ(view.cursors.last(), Qt::ArrowCursor);
    view.release();
    EXPECT_FALSE(grid->eventDragFeedback().isActive()) << "the feedback goes with the release";
    EXPECT_EQ(eventDays(), QStringList{"Lunch 20080123"});
    expectOneUndoStep(*undo(), [this] { return eventSnapshot(); }, before, "EventStartDateActionName");
}

TEST_F(MonthGridMouseTest, AnEventOptionDraggedIsCopiedThereAndTheCopySelectedAlone)
{
    ASSERT_TRUE(pressOnLunch(lunchFrame().center()));
    const std::string before = eventSnapshot();
    view.drag(page(cell(January23).center()), Qt::AltModifier);
    EXPECT_EQ(view.cursors.last(), Qt::DragCopyCursor);
    view.release(Qt::AltModifier);
    EXPECT_EQ(eventDays(), (QStringList{"Lunch 20080116", "Lunch 20080123"}));
    EXPECT_FALSE(grid->isEventSelected(lunch));
    expectOneUndoStep(*undo(), [this] { return eventSnapshot(); }, before, "CreateCalendarEventActionName");
}

TEST_F(MonthGridMouseTest, UpToTheThresholdOrOverItsOwnDayADragDoesNothing)
{
    const QPointF start = lunchFrame().center();
    ASSERT_TRUE(pressOnLunch(start));
    view.drag(page(start + QPointF(4, -4)));
    EXPECT_FALSE(grid->eventDragFeedback().isActive()) << "4 points is still a click";
    view.drag(page(start + QPointF(4.5, 0)));
    EXPECT_TRUE(grid->eventDragFeedback().isActive());
    EXPECT_EQ(view.cursors.last(), Qt::ForbiddenCursor) << "its own day is no target";
    view.release();
    EXPECT_EQ(eventDays(), QStringList{"Lunch 20080116"});
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(MonthGridMouseTest, ACommandClickOnTheSelectedEventUnselectsItAndStartsNoDrag)
{
    ASSERT_TRUE(pressOnLunch(lunchFrame().center()));
    view.release();
    EXPECT_TRUE(grid->didClickCalendarEventWithEvent(click(lunchFrame().center(), Qt::ControlModifier), view));
    EXPECT_FALSE(grid->isEventSelected(lunch));
    EXPECT_FALSE(view.driver.isDragging());
    EXPECT_FALSE(grid->didClickCalendarEventWithEvent(click(cell(January23).center()), view)) << "no event there";
}

TEST_F(MonthGridMouseTest, OnlyAPlainSingleClickOnAnEventOrASelectedDayIsClaimed)
{
    grid->setSelectedDayLayouts({grid->dayLayoutForDate(January23, WhenMissing::Create)});
    layOutLunch();
    const QPointF onLunch = lunchFrame().center();
    const QPointF belowLunch = cell(January16).bottomLeft() + QPointF(5, -5);
    const struct
    {
        QPointF point;
        Qt::KeyboardModifiers modifiers;
        int clicks;
        bool claimed;
    } cases[] = {
        {onLunch, Qt::NoModifier, 1, true},
        {cell(January23).center(), Qt::NoModifier, 1, true},
        {belowLunch, Qt::NoModifier, 1, false},
        {onLunch, Qt::ShiftModifier, 1, false},
        {onLunch, Qt::ControlModifier, 1, false},
        {onLunch, Qt::AltModifier, 1, false},
        {onLunch, Qt::NoModifier, 2, false},
        {QPointF(-50, -50), Qt::NoModifier, 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grid->willHandleEvent(click(c.point, c.modifiers, c.clicks)), c.claimed)
            << c.point.x() << "," << c.point.y() << " modifiers " << int(c.modifiers) << " clicks " << c.clicks;
}

TEST_F(MonthGridMouseTest, APictureFileDroppedOnEachPartGoesToThatPart)
{
    grid->setShowTitle(true);
    grid->setShowDayNames(true);
    settle();
    using Target = GridExternalDragTarget;
    const auto dayPicture = [this](DayLayout *layout) {
        return layout && layout->displayStyle() && layout->displayStyle()->calendarImage()
            ? layout->displayStyle()->calendarImage()->name()
            : QString();
    };
    const struct
    {
        const char *what;
        std::function<QPointF()> point;
        Target::Kind kind;
        std::function<QString()> picture;
    } drops[] = {
        {"event", [this] { return lunchFrame().center(); }, Target::Event,
         [this] { return lunch->displayStyle()->calendarImage()->name(); }},
        {"day", [this] { return cell(January23).center(); }, Target::Day,
         [=, this] { return dayPicture(grid->dayLayoutForDate(January23, WhenMissing::AnswerNothing)); }},
        {"title", [this] { return grid->monthGridTitleRect().center(); }, Target::TitleBand,
         [=, this] {
             return dayPicture(grid->titleLayoutForDate(grid->gridDrawingStartDate(), WhenMissing::AnswerNothing,
                                                        WhenStyleless::LeaveStyleless));
         }},
        {"day name", [this] { return grid->monthGridDayNameRects().at(2).center(); }, Target::DayName,
         [=, this] {
             return dayPicture(grid->dayNameLayoutForGridDay(2, grid->gridDrawingStartDate(), WhenMissing::AnswerNothing,
                                                             WhenStyleless::LeaveStyleless));
         }},
        {"element", [this] { return QPointF(2, 2); }, Target::Element,
         [this] { return grid->backgroundImage()->name(); }},
    };
    for (const auto &drop : drops) {
        SCOPED_TRACE(drop.what);
        layOutLunch();
        grid->dragEnteredWithObject(pictureFile(), DisplayItem::DragObjectType::ImageFilePath, page(drop.point()));
        EXPECT_EQ(grid->externalDragTarget().kind, drop.kind);
        grid->performDragWithObject(pictureFile(), DisplayItem::DragObjectType::ImageFilePath);
        EXPECT_EQ(grid->externalDragTarget().kind, Target::None);
        EXPECT_FALSE(drop.picture().isEmpty());
    }
    EXPECT_FALSE(hasOwnStyle(January16)) << "only the day dropped on got a style";
}

TEST_F(MonthGridMouseTest, AFileThatIsNoPictureChangesNothing)
{
    const QString path = folder.filePath(QStringLiteral("notes.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    grid->dragEnteredWithObject(path, DisplayItem::DragObjectType::ImageFilePath, page(cell(January23).center()));
    EXPECT_EQ(grid->externalDragTarget().kind, GridExternalDragTarget::Day);
    grid->performDragWithObject(path, DisplayItem::DragObjectType::ImageFilePath);
    EventLoopTurn::finish();
    EXPECT_FALSE(hasOwnStyle(January23));
    EXPECT_FALSE(undo()->canUndo());
}
