/*
 * Drives a month grid with made-up presses, drags, key strokes and file drops, then checks the
 * selection, the events, the undo stack and the drawn shapes. A test takes a point in the grid's
 * own coordinates from what the last drawing laid out, turns it into a page point and hands the
 * press to the grid. The grid passes a drag on to the recording view, so moves and releases go to
 * that view and not back to the grid. Changing the layout therefore calls for a new drawing before
 * the next point is read.
 */
#include "LayoutFixture.h"

#include "grids/DayLayout.h"
#include "grids/GridConstants.h"
#include "grids/MonthGrid.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "grids/GridEventEditing.h"
#include "grids/GridWeekDay.h"
#include "platform/notify/NotificationCenter.h"
#include "support/OneUndoStep.h"
#include "support/RecordingGridPageView.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A week apart, both Wednesdays, so in a grid with week-day columns the two cells share a column
// and lie one row apart.
const CalendarDate January16(2008, 1, 16);
const CalendarDate January23(2008, 1, 23);

std::string dateText(const CalendarDate &date)
{
    // A null date gets a word of its own, so a failed comparison prints "none" instead of asking a
    // null date for its description.
    return date.isNull() ? "none" : date.descriptionDateOnly().toStdString();
}

// A picture file dragged over the page at `location`, no keys held.
ExternalDrag pictureDrag(const QString &path, const PagePoint &location)
{
    return {path, DragObjectType::ImageFilePath, location, Qt::NoModifier};
}

} // namespace

// A month grid on the document's January page with the event "Lunch" on
// the 16th. Presses land where the grid's drawing laid the events out.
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

    // In grid coordinates, so it must go through page() before it can serve as a pointer location.
    // The day is used unchecked: ask just for dates the grid shows.
    QRectF cell(const CalendarDate &date) { return grid->dayShapes().dayForDate(date)->rect; }
    // The pixels are thrown away. The pass is run because drawing lays out the event shapes that
    // the tests read and press on.
    void drawPass()
    {
        QImage page(760, 580, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&page);
        grid->draw(painter, ElementSelection::Selected);
    }
    // Lunch as the last pass drew it.
    GridEventShape drawnLunch()
    {
        // Answers a copy, which stays as it was when later passes lay the events out anew. With no
        // match the test is marked failed but goes on with an empty shape.
        for (const GridEventShape &shape : grid->dayShapes().dayForDate(January16)->eventShapes)
            if (shape.event == lunch)
                return shape;
        ADD_FAILURE() << "Lunch was not drawn";
        return {};
    }
    // Draws first, so the frame fits the grid's present state; a frame kept from before a layout
    // change may no longer be where Lunch is.
    QRectF lunchFrame()
    {
        drawPass();
        return drawnLunch().shape.bounds();
    }
    PagePoint page(const QPointF &gridPoint) const { return grid->convertPointToLayout(GridPoint(gridPoint)); }
    GridMouseEvent click(const QPointF &gridPoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int clicks = 1)
    {
        return GridMouseEvent{page(gridPoint), modifiers, clicks};
    }
    // Tells whether the grid claimed the press. The drag it may start is left running in the view,
    // so a test goes on with view.drag() or ends it with view.release().
    bool pressOnLunch(const QPointF &gridPoint)
    {
        drawPass();
        return grid->didClickCalendarEventWithEvent(click(gridPoint), view);
    }
    // AnswerNothing keeps the question from making the day layout it asks about. A day with no
    // layout counts as having no style of its own.
    bool hasOwnStyle(const CalendarDate &date)
    {
        const DayLayout *day = grid->dayLayoutForDate(date, WhenMissing::AnswerNothing);
        return day && day->displayStyle();
    }
    // One string for all events, such as "Lunch 20080116", so that two states can be compared in a
    // single step when undo is checked.
    std::string eventSnapshot() { return eventDays().join(QLatin1Char(',')).toStdString(); }

    // A 40 by 25 picture file.
    QString pictureFile()
    {
        // The same path each time, so a second call writes the file over the first. The size
        // matters: the last test expects the 40 to 25 proportion in the event's picture box.
        const QString path = folder.filePath(QStringLiteral("green.png"));
        QImage picture(40, 25, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        picture.save(path);
        return path;
    }

    MonthGrid *grid;
    CalendarEvent *lunch = nullptr;
    // Holds the running drag between calls, so a press and the moves and release that follow it
    // must use this same view.
    RecordingGridPageView view;
    // Removes itself and the files in it when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(MonthGridMouseTest, AnEventDraggedToAnotherDayMovesThereAsOneUndoStep)
{
    const QPointF start = lunchFrame().center();
    ASSERT_TRUE(pressOnLunch(start));
    EXPECT_TRUE(grid->isOnlyEventSelected(lunch));
    // Taken after the press, so the undo check compares the events from just before the drag.
    const std::string before = eventSnapshot();
    view.drag(page(cell(January23).center()));
    EXPECT_EQ(grid->eventDragFeedback().draggingEvent, lunch);
    EXPECT_EQ(dateText(grid->eventDragFeedback().draggingEventInDate), dateText(January23));
    EXPECT_FALSE(grid->eventDragFeedback().draggedEventImage.isNull());
    EXPECT_EQ(view.cursors.last(), Qt::ArrowCursor);
    view.release();
    EXPECT_FALSE(grid->eventDragFeedback().isActive()) << "the feedback goes with the release";
    EXPECT_EQ(eventDays(), QStringList{"Lunch 20080123"});
    // The snapshot goes in as a function so that it can be read afresh and compared with `before`.
    expectOneUndoStep(*undo(), [this] { return eventSnapshot(); }, before, "EventStartDateActionName");
}

TEST_F(MonthGridMouseTest, AnEventOptionDraggedIsCopiedThereAndTheCopySelectedAlone)
{
    ASSERT_TRUE(pressOnLunch(lunchFrame().center()));
    const std::string before = eventSnapshot();
    // The press was a plain one; Alt comes with the move and the release. An Alt press would be a
    // different case, which willHandleEvent() does not claim.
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
    // The threshold goes by axis and not by distance: (4, -4) is about 5.7 points away from the
    // press and still no drag, while the 4.5 points along x alone, below, start one. Both offsets
    // count from the press, not from the previous move.
    view.drag(page(start + QPointF(4, -4)));
    EXPECT_FALSE(grid->eventDragFeedback().isActive()) << "4 points is still a click";
    view.drag(page(start + QPointF(4.5, 0)));
    EXPECT_TRUE(grid->eventDragFeedback().isActive());
    EXPECT_EQ(view.cursors.last(), Qt::ForbiddenCursor) << "its own day is no target";
    view.release();
    EXPECT_EQ(eventDays(), QStringList{"Lunch 20080116"});
    // Released over its own day, the drag must leave no empty undo step behind.
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(MonthGridMouseTest, ACommandClickOnTheSelectedEventUnselectsItAndStartsNoDrag)
{
    ASSERT_TRUE(pressOnLunch(lunchFrame().center()));
    // Ends the drag left by the first press, so that isDragging() below speaks for the Command
    // click alone.
    view.release();
    EXPECT_TRUE(grid->didClickCalendarEventWithEvent(click(lunchFrame().center(), Qt::ControlModifier), view));
    EXPECT_FALSE(grid->isEventSelected(lunch));
    EXPECT_FALSE(view.driver.isDragging());
    EXPECT_FALSE(grid->didClickCalendarEventWithEvent(click(cell(January23).center()), view)) << "no event there";
}

TEST_F(MonthGridMouseTest, OnlyAPlainSingleClickOnAnEventOrASelectedDayIsClaimed)
{
    const QPointF onLunch = lunchFrame().center();
    grid->setSelectedDayLayouts({grid->dayLayoutForDate(January23, WhenMissing::Create)});
    // Inside the 16th's cell but clear of Lunch, 5 points in from the bottom left corner. That day
    // is not selected, so the press is not claimed, unlike the one on the selected 23rd.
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
    // The rows share one grid state, so asking must not alter the selection: the second row needs
    // the 23rd still selected after the first has asked about Lunch.
    for (const auto &c : cases)
        EXPECT_EQ(grid->willHandleEvent(click(c.point, c.modifiers, c.clicks)), c.claimed)
            << c.point.x() << "," << c.point.y() << " modifiers " << int(c.modifiers) << " clicks " << c.clicks;
}

TEST_F(MonthGridMouseTest, APressOnTheSelectedEventsPictureSlidesItAcrossTheEventsFrame)
{
    // The drop gives Lunch its picture without selecting it, which the first press below relies
    // on.
    const ExternalDrag drag = pictureDrag(pictureFile(), page(lunchFrame().center()));
    grid->dragEnteredWithObject(drag);
    grid->performDragWithObject(drag);
    // The picture's box, as the event's inspector sets it.
    lunch->setImageWidth(16);
    lunch->setImageHeight(12);
    settle();
    drawPass();
    // Kept from a pass made after the box was set, since both the picture's place and the event's
    // frame are measured from this shape.
    const GridEventShape drawn = drawnLunch();
    ASSERT_FALSE(drawn.imageRect.isEmpty()) << "the drawing says where the picture went";
    const QPointF onPicture = drawn.imageRect.center();
    // This first press selects Lunch; the same press repeated below, now on a selected event,
    // takes hold of the picture.
    ASSERT_TRUE(grid->didClickCalendarEventWithEvent(click(onPicture), view));
    view.release();
    EXPECT_EQ(lunch->imageLocX(), 0.0f) << "a picture of an event not yet selected is a click on the event";

    ASSERT_TRUE(grid->didClickCalendarEventWithEvent(click(onPicture), view));
    const QRectF frame = drawn.shape.bounds();
    // The location is the pointer's share of the frame's width. In a frame from 100 to 180 the
    // pointer stands at 160, and (160 - 100) / 80 gives 0.75.
    view.drag(page(QPointF(frame.left() + frame.width() * 0.75, onPicture.y())));
    EXPECT_FLOAT_EQ(lunch->imageLocX(), 0.75f);
    EXPECT_FALSE(grid->eventDragFeedback().isActive()) << "the event itself stays";
    // 40 points past the right edge would be 1.5 in a frame 80 wide, so the value is held at 1.
    // Going 60 points down must not turn the slide into a move to another day.
    view.drag(page(QPointF(frame.right() + 40, onPicture.y() + 60)));
    EXPECT_EQ(lunch->imageLocX(), 1.0f) << "held inside the frame";
    view.release();
    EXPECT_EQ(eventDays(), QStringList{"Lunch 20080116"});
    // The undo name is read once the event loop turn is over. Just the latest step is looked at,
    // because the drop and the box changed the document before the slide did.
    EventLoopTurn::finish();
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("EventImageXLocationActionName"));
}

// The title band and the day names -----------------------------------------------------------------

TEST_F(MonthGridMouseTest, ABandClickSelectsItsCellAloneOrWithCommandToggledAndLetsTheEventsGo)
{
    grid->setShowTitle(true);
    grid->setShowDayNames(true);
    settle();
    ASSERT_TRUE(pressOnLunch(lunchFrame().center()));
    view.release();
    // The observer is added after Lunch was selected, so the count of 1 belongs to the band click
    // and not to the setting up.
    int announced = 0;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        GridUnselectedAllEventsNotification, static_cast<const ManagedObject *>(grid),
        [&announced](const Notification &) { ++announced; });
    const QPointF onTitle = grid->monthGridTitleRect().center();
    // Index 2 here and grid day 2 in the layout lookup below stand for the same column.
    const QPointF onTuesday = grid->monthGridDayNameRects().at(2).center();

    EXPECT_TRUE(grid->handleMouseDown(click(onTitle), ElementSelection::Selected, view));
    // The two options keep the lookup from helping the test along: AnswerNothing means a layout
    // found was made by the click, and LeaveStyleless means the lookup adds no style before the
    // check for one.
    DayLayout *title = grid->titleLayoutForDate(grid->gridDrawingStartDate(), WhenMissing::AnswerNothing,
                                                WhenStyleless::LeaveStyleless);
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->displayStyle()) << "made without a style of its own";
    EXPECT_EQ(grid->selection().selectedDayLayouts(), QSet<DayLayout *>{title});
    EXPECT_TRUE(grid->gridSelectedEvents().isEmpty());
    EXPECT_EQ(announced, 1) << "the events were let go as every other way lets them go";

    // With Command the selection goes from the title to title and Tuesday, then to Tuesday alone,
    // then to nothing, so a toggle leaves the other cell as it was.
    EXPECT_TRUE(grid->handleMouseDown(click(onTuesday, Qt::ControlModifier), ElementSelection::Selected, view));
    DayLayout *tuesday = grid->dayNameLayoutForGridDay(2, grid->gridDrawingStartDate(), WhenMissing::AnswerNothing,
                                                       WhenStyleless::LeaveStyleless);
    EXPECT_EQ(grid->selection().selectedDayLayouts(), (QSet<DayLayout *>{title, tuesday}));
    EXPECT_TRUE(grid->handleMouseDown(click(onTitle, Qt::ControlModifier), ElementSelection::Selected, view));
    EXPECT_EQ(grid->selection().selectedDayLayouts(), QSet<DayLayout *>{tuesday});
    EXPECT_TRUE(grid->handleMouseDown(click(onTuesday, Qt::ControlModifier), ElementSelection::Selected, view));
    EXPECT_TRUE(grid->selection().selectedDayLayouts().isEmpty());
    EXPECT_FALSE(undo()->canUndo()) << "selecting is no undo step";
}

TEST_F(MonthGridMouseTest, ADoubleClickOnTheTitleBandEditsTheTitleInAnEditorThatGrowsTheBand)
{
    grid->setShowTitle(true);
    settle();
    drawPass();
    // The band and the first row are measured before the editor opens; the growth checks below
    // compare with these values.
    const QRectF band = grid->monthGridTitleRect();
    const qreal firstRowTop = grid->dayShapes().days().first().rect.top();
    const auto title = [this] { return grid->titleAttributedString().string().toStdString(); };
    const std::string before = title();

    EXPECT_TRUE(grid->handleMouseDown(click(band.center(), Qt::NoModifier, 2), ElementSelection::Selected, view));
    OVDateTokenTextView *editor = view.editors().editor;
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(grid->titleEditing().targetTitleEditableObject(), grid);
    // A widget's geometry is in whole numbers while the editor rect may have fractions, so the
    // rect is rounded outwards before comparing: a left edge of 12.4 becomes 12.
    EXPECT_EQ(editor->geometry().topLeft(), grid->titleEditorRect().toAlignedRect().topLeft()) << "over the band";

    QTest::keyClicks(editor, QStringLiteral("Plans"));
    for (int line = 0; line < 5; ++line) {
        // Shift with Return breaks the line and keeps the editor open; the keypad's Enter further
        // down ends the editing.
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor, QStringLiteral("more"));
    }
    EXPECT_GT(editor->height(), band.height() + 20) << "the editor grew with the lines typed";
    // The band and the cells take in the editor's new height when the grid is drawn. The slack of
    // 1 in the check after it allows for rounding to whole widget points.
    drawPass();
    EXPECT_GE(grid->monthGridTitleRect().height(), editor->height() - 1) << "the band grew with the editor";
    EXPECT_GT(grid->dayShapes().days().first().rect.top(), firstRowTop + 20) << "the cells made room";

    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(grid->titleEditing().isEditingTitle());
    EXPECT_TRUE(grid->titleAttributedString().string().contains(QStringLiteral("Plans\nmore")));
    drawPass();
    EXPECT_GT(grid->monthGridTitleRect().height(), band.height()) << "the band now holds the longer title";
    // All the typing, line breaks included, must come back with one undo.
    expectOneUndoStep(*undo(), title, before, "DisplayItemEditTitleActionName");
}

TEST_F(MonthGridMouseTest, WeekDayNamesReadForTheFirstDrawingKeepTheSelectedDaysAndARenamingClearsThem)
{
    DayLayout *day = grid->dayLayoutForDate(January23, WhenMissing::Create);
    // Selected before the day names are turned on, so that the first drawing with names happens
    // while a day is selected. Filling in the names must not pass for a renaming, which does clear
    // the selection.
    grid->setSelectedDayLayouts({day});
    grid->setShowDayNames(true);
    drawPass();
    EXPECT_EQ(grid->selection().selectedDayLayouts(), QSet<DayLayout *>{day});
    grid->weekDays().days().first()->setName(QStringLiteral("Sun."));
    EXPECT_TRUE(grid->selection().selectedDayLayouts().isEmpty()) << "a change of what a column shows";
}

TEST_F(MonthGridMouseTest, APictureFileDroppedOnEachPartGoesToThatPart)
{
    grid->setShowTitle(true);
    grid->setShowDayNames(true);
    settle();
    using Target = GridExternalDragTarget;
    // Gives an empty string when the layout, its style or its image is missing, so a drop that
    // went elsewhere shows up as a failed check.
    const auto dayPicture = [this](DayLayout *layout) {
        return layout && layout->displayStyle() && layout->displayStyle()->calendarImage()
            ? layout->displayStyle()->calendarImage()->name()
            : QString();
    };
    // Points and pictures are functions because they have to be read late: the point after the
    // pass at the top of each round, the picture after the drop.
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
        // Drops pile up on the same grid from round to round, so it is drawn again before the next
        // point is read.
        drawPass();
        const ExternalDrag drag = pictureDrag(pictureFile(), page(drop.point()));
        grid->dragEnteredWithObject(drag);
        EXPECT_EQ(grid->externalDragTarget().kind, drop.kind);
        grid->performDragWithObject(drag);
        EXPECT_EQ(grid->externalDragTarget().kind, Target::None);
        EXPECT_FALSE(drop.picture().isEmpty());
    }
    // Lunch lies in the 16th's cell, so this shows that the drop on the event did not reach the
    // day beneath it as well.
    EXPECT_FALSE(hasOwnStyle(January16)) << "only the day dropped on got a style";
}

TEST_F(MonthGridMouseTest, AFileThatIsNoPictureChangesNothing)
{
    // Named like a picture and dragged as one, so the day is offered as a target on entering. That
    // the content cannot be read as an image comes out at the drop.
    const QString path = folder.filePath(QStringLiteral("notes.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const ExternalDrag drag = pictureDrag(path, page(cell(January23).center()));
    grid->dragEnteredWithObject(drag);
    EXPECT_EQ(grid->externalDragTarget().kind, GridExternalDragTarget::Day);
    grid->performDragWithObject(drag);
    // The turn is finished first, so that an undo step closed late would still be seen.
    EventLoopTurn::finish();
    EXPECT_FALSE(hasOwnStyle(January23));
    EXPECT_FALSE(undo()->canUndo());
}

// The contextual menu and a click find the day under the pointer through one
// conversion, whatever the grid's turn and the view's zoom: a corner day's
// centre lies over another day of the unturned grid.
TEST_F(MonthGridMouseTest, OnATurnedOrZoomedGridTheMenuAndAClickFindTheDayUnderThePointer)
{
    struct Case
    {
        float rotation;
        double zoom;
    };
    const CalendarDate january1(2008, 1, 1);
    const CalendarDate january31(2008, 1, 31);
    // Copied once, ahead of the loop; each paste below draws on this copy.
    grid->copyEvents({lunch}, nullptr);
    for (const Case &c : {Case{20, 1}, Case{0, 1.5}, Case{-20, 2}}) {
        SCOPED_TRACE(testing::Message() << "turned " << c.rotation << ", zoom " << c.zoom);
        grid->setRotation(c.rotation);
        // The layout takes its scale in percent and the view takes a factor, so a zoom of 1.5 is
        // set as 150 here and as 1.5 there. The two must agree.
        layout->setScale(c.zoom * 100);
        view.zoomFactor = c.zoom;
        settle();
        for (const CalendarDate &date : {january1, january31}) {
            SCOPED_TRACE(dateText(date));
            // Worked out after the turn and zoom have settled. The menu calls are given this page
            // point and must find the same day as the click.
            const PagePoint pointer = page(cell(date).center());
            // Without this the day selected in the round before could make up the count of one.
            grid->clearAllSelections();
            EXPECT_TRUE(grid->handleMouseDown(click(cell(date).center()), ElementSelection::Selected, view));
            ASSERT_EQ(grid->selection().selectedDayLayouts().size(), 1);
            EXPECT_EQ(dateText((*grid->selection().selectedDayLayouts().begin())->date()), dateText(date));

            GridContextMenu menu = grid->contextMenu();
            const QStringList before = eventDays();

            ASSERT_TRUE(menu.canCXMMakeNewEventAtPoint(pointer));
            menu.cxmNewEventAtPoint(pointer, &view);
            ASSERT_TRUE(menu.canCXMPasteEventAtPoint(pointer));
            menu.cxmPasteEventAtPoint(pointer);
            settle();
            QStringList added = eventDays();
            // Takes away one entry for each earlier one, so equal entries are not lost together:
            // if two events read the same and one was there before, the other still counts as
            // added.
            for (const QString &day : before)
                added.removeOne(day);
            for (const QString &day : added)
                EXPECT_TRUE(day.endsWith(QString::fromStdString(dateText(date)))) << day.toStdString();
            EXPECT_EQ(added.size(), 2) << "a new event and a pasted one";
            // Puts the calendar back to Lunch alone, so the next round starts from the same
            // events.
            for (ManagedObject *event : calendar->allEvents())
                if (event != lunch)
                    context()->deleteObject(event);
            settle();
        }
    }
}

TEST_F(MonthGridMouseTest, APictureDroppedOnAnEventWithoutABoxGetsOneThatShowsIt)
{
    // Makes sure the box found after the drop came from the drop and was not there before.
    ASSERT_EQ(lunch->imageWidth(), 0.0f);
    const QRectF frame = lunchFrame();
    const ExternalDrag drag = pictureDrag(pictureFile(), page(frame.center()));
    grid->dragEnteredWithObject(drag);
    grid->performDragWithObject(drag);
    settle();
    EXPECT_GT(lunch->imageHeight(), 0.0f);
    EXPECT_LE(lunch->imageHeight(), frame.height() + 0.01);
    // 40 by 25 is 1.6 to 1, so a box 10 high has to be 16 wide.
    EXPECT_NEAR(lunch->imageWidth() / lunch->imageHeight(), 40.0 / 25.0, 0.01) << "in the picture's proportions";
    drawPass();
    EXPECT_FALSE(drawnLunch().imageRect.isEmpty()) << "the picture shows";
}
