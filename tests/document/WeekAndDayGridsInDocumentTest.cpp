/*
 * Puts week and day grids on a document's layouts and checks which days they show, where events
 * are drawn and which day a click or menu command reaches. The tests get their grid from
 * newGridOnLayout, which settles the document before any geometry is read. Cells and event shapes
 * are in the grid's own unturned coordinates, while pictures, clicks and menu commands use the
 * page's, so points are carried across with the display transform. On a turned grid the two
 * disagree, and the last two tests rely on that.
 */
#include "LayoutFixture.h"

#include "document/commands/ElementCreation.h"
#include "document/printing/LayoutPageDrawing.h"
#include "grids/CellGrid.h"
#include "grids/DayLayout.h"
#include "grids/GridContextMenu.h"
#include "grids/GridPoint.h"
#include "model/CalendarEvent.h"
#include "support/RecordingGridPageView.h"
#include "support/RenderOutput.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>

namespace {

// A point may lie on no day, so a null date becomes "none" and compares unequal to a real day; the
// time of day is left out of the comparison.
std::string shownDateText(const CalendarDate &date)
{
    return date.isNull() ? "none" : date.descriptionDateOnly().toStdString();
}

bool isBluish(const QColor &color)
{
    return color.blue() > color.red() + 40;
}

} // namespace

// Week and day grids made by the element commands on the layouts of a new
// document, with events of the calendar.
class WeekAndDayGridsInDocumentTest : public LayoutTest
{
protected:
    // A grid of `type` on every page of the layout turned to `interval`,
    // showing 12 March 2008, placed at (20.5, 20.5) in 700 by 400 points.
    CellGrid *newGridOnLayout(ElementType type, int interval)
    {
        // The interval comes before the page, since it decides what a page covers: 12 March is
        // then reached as the week from the 9th or as a single day.
        layout->setLayoutInterval(interval);
        layout->goToPageForDate(CalendarDate(2008, 3, 12));
        auto *grid = dynamic_cast<CellGrid *>(document.elementCreation().addDisplayItemOfType(type, QPointF(300, 300)));
        grid->setX(20.5);
        grid->setY(20.5);
        grid->setWidth(700);
        grid->setHeight(400);
        settle();
        return grid;
    }

    QImage drawPage(const QString &name)
    {
        // Picture and drawn area are both 760 by 460, so page coordinates serve as pixel
        // positions, and the grid, which ends at 720.5 and 420.5, fits inside.
        QImage page(760, 460, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            painter.setRenderHint(QPainter::Antialiasing);
            drawLayoutPage(*layout, painter, QRectF(0, 0, 760, 460), ElementDrawingCache::Output::Display);
        }
        keepRendering(page, name);
        return page;
    }

    static QList<CalendarDate> drawnDates(CellGrid &grid)
    {
        QList<CalendarDate> dates;
        for (const GridDayShape &day : grid.dayShapes().days())
            dates << day.date;
        return dates;
    }

    static QPointF centreOf(CellGrid &grid, const CalendarDate &date)
    {
        return grid.dayShapes().dayForDate(date)->rect.center();
    }

    // On the page, near the top of the day's right edge, where a turn of
    // the grid takes the point over the next day's cell unless the grid
    // turns it back.
    static PagePoint nearTopRightOf(CellGrid &grid, const CalendarDate &date)
    {
        const QRectF cell = grid.dayShapes().dayForDate(date)->rect;
        return PagePoint(grid.DisplayItem::geometry().displayTransform().map(cell.topRight() + QPointF(-4, 30)));
    }
};

TEST_F(WeekAndDayGridsInDocumentTest, WeeklyAndDailyLayoutsShowTheirGridsFilledAndFollowTheirPages)
{
    const CalendarDate march12(2008, 3, 12);
    CalendarEvent *lunch = newEvent(QStringLiteral("Lunch"), march12);
    const struct
    {
        ElementType type;
        int interval;
        const char *name;
        QList<CalendarDate> dates;
        QList<CalendarDate> nextPageDates;
    } cases[] = {
        {ElementType::WeekGrid, CalendarLayout::Weekly, "WeeklyLayoutWeekGrid",
         {{2008, 3, 9}, {2008, 3, 10}, {2008, 3, 11}, march12, {2008, 3, 13}, {2008, 3, 14}, {2008, 3, 15}},
         {{2008, 3, 16}, {2008, 3, 17}, {2008, 3, 18}, {2008, 3, 19}, {2008, 3, 20}, {2008, 3, 21}, {2008, 3, 22}}},
        {ElementType::DayGrid, CalendarLayout::Daily, "DailyLayoutDayGrid", {march12}, {{2008, 3, 13}}},
    };
    // Both rounds use the same layout and the same Lunch; the grid is deleted at the end of a
    // round so that the next picture shows one grid, not two.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CellGrid *grid = newGridOnLayout(c.type, c.interval);
        const QImage page = drawPage(QString::fromLatin1(c.name));
        EXPECT_EQ(drawnDates(*grid), c.dates);
        EXPECT_EQ(grid->monthGridDayNameRects().size(), c.dates.size());
        // The event where its day is, in the new events' blue.
        const GridDayShape *day = grid->dayShapes().dayForDate(march12);
        ASSERT_NE(day, nullptr);
        ASSERT_EQ(day->eventShapes.size(), 1);
        EXPECT_EQ(day->eventShapes.first().event, lunch);
        // The shape has to be mapped to the page before its place is looked up in the picture. The
        // probe then sits five sixths of the way along the event's width.
        const QRectF drawn = grid->DisplayItem::geometry().displayTransform().mapRect(day->eventShapes.first().shape.bounds());
        EXPECT_TRUE(isBluish(page.pixelColor(drawn.center().toPoint() + QPoint(int(drawn.width() / 3), 0))));

        layout->setCurrentPage(layout->currentPage() + 1);
        EventLoopTurn::finish();
        EXPECT_EQ(drawnDates(*grid), c.nextPageDates);
        // Lunch is on the 12th alone, so a shape here would be one kept from the page before.
        EXPECT_TRUE(grid->dayShapes().dayForDate(c.nextPageDates.first())->eventShapes.isEmpty());
        context()->deleteObject(grid);
        settle();
    }
}

TEST_F(WeekAndDayGridsInDocumentTest, ClicksOnATurnedWeekGridFindTheDayUnderThePointer)
{
    CellGrid *grid = newGridOnLayout(ElementType::WeekGrid, CalendarLayout::Weekly);
    grid->setRotation(20);
    settle();
    drawPage(QStringLiteral("TurnedWeekGrid"));
    RecordingGridPageView view;
    const CalendarDate monday(2008, 3, 10);
    const PagePoint onMonday = nearTopRightOf(*grid, monday);
    // Taken as a grid point without undoing the turn, the page point has to miss Monday; otherwise
    // the click below could succeed even if the rotation were ignored.
    ASSERT_NE(shownDateText(grid->dateForPoint(GridPoint(onMonday.toPointF()))), shownDateText(monday))
        << "the turn moves the day away";

    // A click selects the day; a double click makes an event there, also on
    // a day of the month after the page's.
    EXPECT_TRUE(grid->handleMouseDown(GridMouseEvent{onMonday, Qt::NoModifier, 1}, ElementSelection::Selected, view));
    const QSet<DayLayout *> selected = grid->selection().selectedDayLayouts();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(shownDateText((*selected.begin())->date()), shownDateText(monday));
    EXPECT_TRUE(grid->animatedSelectionPath().contains(onMonday.toPointF())) << "the outline round the day, on the page";

    // The week from Sunday 30 March runs to 5 April, so Tuesday 1 April has a cell on a page that
    // starts in March.
    layout->goToPageForDate(CalendarDate(2008, 3, 30));
    // Every day of a week grid is in its interval.
    grid->setShowNonIntervalDays(false);
    settle();
    const CalendarDate april1(2008, 4, 1);
    const PagePoint onApril1(grid->DisplayItem::geometry().displayTransform().map(centreOf(*grid, april1)));
    EXPECT_TRUE(grid->handleMouseDown(GridMouseEvent{onApril1, Qt::NoModifier, 2}, ElementSelection::Selected, view));
    // One event in all: the double click made it, and the single click on Monday before it made
    // none.
    EXPECT_EQ(eventDays(), QStringList{QStringLiteral("New Event 20080401")});
}

TEST_F(WeekAndDayGridsInDocumentTest, TheContextMenuOnATurnedWeekGridActsOnTheDayUnderThePointer)
{
    // The clipboard is shared by the whole application, so anything left there earlier is removed
    // before this test copies and pastes.
    QApplication::clipboard()->clear();
    CellGrid *grid = newGridOnLayout(ElementType::WeekGrid, CalendarLayout::Weekly);
    CalendarEvent *lunch = newEvent(QStringLiteral("Lunch"), CalendarDate(2008, 3, 12));
    grid->setRotation(20);
    settle();
    RecordingGridPageView view;
    const CalendarDate monday(2008, 3, 10);
    const PagePoint onMonday = nearTopRightOf(*grid, monday);
    ASSERT_NE(shownDateText(grid->dateForPoint(GridPoint(onMonday.toPointF()))), shownDateText(monday))
        << "the turn moves the day away";
    GridContextMenu menu = grid->contextMenu();

    ASSERT_TRUE(menu.canPerform(GridContextMenu::NewEvent, onMonday));
    menu.perform(GridContextMenu::NewEvent, onMonday, &view);
    settle();
    // Copying has to come before Paste is asked about. The copy lands on Monday, the day under the
    // menu's point, and the original stays on the 12th.
    grid->copyEvents({lunch}, nullptr);
    ASSERT_TRUE(menu.canPerform(GridContextMenu::PasteEvent, onMonday));
    menu.perform(GridContextMenu::PasteEvent, onMonday, &view);
    settle();
    EXPECT_EQ(eventDays(), (QStringList{QStringLiteral("Lunch 20080310"), QStringLiteral("Lunch 20080312"),
                                        QStringLiteral("New Event 20080310")}));

    // The event drawn under a point of the page is the one the menu acts on.
    const GridDayShape *wednesday = grid->dayShapes().dayForDate(CalendarDate(2008, 3, 12));
    ASSERT_EQ(wednesday->eventShapes.size(), 1);
    const PagePoint onLunch(
        grid->DisplayItem::geometry().displayTransform().map(wednesday->eventShapes.first().shape.bounds().center()));
    // Delete is only asked about, not performed. After the question the selection has to hold the
    // Lunch of the 12th alone, not the pasted one of the same title on Monday.
    ASSERT_TRUE(menu.canPerform(GridContextMenu::DeleteEvent, onLunch));
    EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{lunch});
}
