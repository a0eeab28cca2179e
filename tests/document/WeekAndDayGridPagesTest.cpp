/*
 * Builds week, day and month pages from short event lines and checks the geometry the grid
 * reports, a text dump of the page, the titles and the colour of single pixels in the picture.
 * Each test calls pagesWith first; it sets `pages` and `made`, which the other helpers and the
 * checks read. `made` keeps the order of the lines given, so the tests name events by index. The
 * grid's rectangles are used as picture positions without conversion.
 */
#include "GridPages.h"

#include "grids/CellGrid.h"
#include "grids/CellGridEventFrames.h"
#include "grids/DayLayout.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "platform/runloop/EventLoopTurn.h"
#include "support/RenderOutput.h"
#include "support/ScopedDefaultLocale.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Both ends count: the trip given as 7 to 11 March reaches the end of Tuesday the 11th, and a
// one-day event has the same date twice.
EventLine allDayLine(const CalendarDate &first, const CalendarDate &last, const QString &title)
{
    return {true, first, last, title, {}, 0};
}

EventLine timedLine(const CalendarDate &start, const CalendarDate &end, const QString &title)
{
    return {false, start, end, title, {}, 0};
}

CalendarDate march(int day, int hour = 0, int minute = 0)
{
    return CalendarDate(2008, 3, day, hour, minute);
}

bool bluish(const QColor &color)
{
    return color.blue() > color.red() + 40;
}

// Friday's fill of (230, 60, 60) passes, while white fails on green and blue, so blank paper
// cannot pass for a fill or a badge.
bool reddish(const QColor &color)
{
    return color.red() > 180 && color.green() < 150 && color.blue() < 150;
}

// Week and day pages of the page renderer (a grid in its built-in look over
// 792 x 612 points) around the week of Sunday 9 March 2008.
class WeekAndDayGridPagesTest : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so work left for this turn of the event loop
    // finishes while the grid still exists.
    ~WeekAndDayGridPagesTest() override { EventLoopTurn::finish(); }

    // Can be called again within a test: the new pages replace the old ones and `made` is
    // overwritten, so cells and event pointers taken earlier must not be used afterwards.
    GridPages &pagesWith(GridPages::Kind kind, const CalendarDate &first, const QList<EventLine> &events)
    {
        pages = std::make_unique<GridPages>(GridPages::Setup{first, 1, QSizeF(792, 612), std::nullopt, kind});
        made = pages->addEvents(events);
        return *pages;
    }

    QImage render(const QString &name)
    {
        const QImage picture = pages->pagePicture(0);
        keepRendering(picture, name);
        return picture;
    }

    CellGrid &grid() { return pages->grid(); }
    // The date has to be one the grid shows, because the lookup's result is dereferenced without a
    // check.
    const GridDayShape &cell(int dayOfMarch) { return *grid().dayShapes().dayForDate(march(dayOfMarch)); }
    QStringList dump() { return pages->dumpOfShownPage().split(u'\n'); }

    std::unique_ptr<GridPages> pages;
    QList<CalendarEvent *> made;
};

} // namespace

TEST_F(WeekAndDayGridPagesTest, AWeekPageShowsItsDaysUnderTheirNamesWithTheirEvents)
{
    QList<EventLine> events{allDayLine(march(7), march(11), QStringLiteral("Trip to Lyon")),
                            allDayLine(march(12), march(12), QStringLiteral("Dentist")),
                            timedLine(march(12, 14), march(12, 15), QStringLiteral("Beta meeting")),
                            timedLine(march(12, 9), march(12, 10), QStringLiteral("Zulu breakfast"))};
    // More than Thursday's cell holds.
    for (int i = 0; i < 50; ++i)
        events.append(allDayLine(march(13), march(13), QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0'))));
    pagesWith(GridPages::Kind::Week, march(9), events);
    // Friday in a look of its own.
    DisplayStyle *friday = grid().dayLayoutForDate(march(14), WhenMissing::Create, WhenStyleless::CopyMaster)->displayStyle();
    friday->setFillMode(DisplayStyle::SolidFill);
    friday->setFillColor(QColor(230, 60, 60));
    EventLoopTurn::finish();
    const QImage page = render(QStringLiteral("WeekGridPage"));

    // One row of seven cells from Sunday, each under its day's name.
    const QStringList lines = dump();
    EXPECT_EQ(lines.value(0), QStringLiteral("page 2008-03-09"));
    EXPECT_EQ(lines.value(1), QStringLiteral("20080309 20080310 20080311 20080312 20080313 20080314 20080315"));
    const QList<QRectF> names = grid().monthGridDayNameRects();
    ASSERT_EQ(names.size(), 7);
    for (int column = 0; column < 7; ++column) {
        SCOPED_TRACE(column);
        const QRectF &day = cell(9 + column).rect;
        EXPECT_EQ(day.top(), cell(9).rect.top());
        EXPECT_NEAR(names[column].left(), day.left(), 0.5);
        EXPECT_NEAR(names[column].width(), day.width(), 1);
        EXPECT_LT(names[column].bottom(), day.top());
        EXPECT_GT(inkIn(page, names[column]), 10) << "the day's name";
    }
    EXPECT_GT(inkIn(page, grid().monthGridTitleRect()), 50) << "March 2008";
    const QRectF saturday = cell(15).rect;
    EXPECT_GT(inkIn(page, QRectF(saturday.topLeft(), QSizeF(30, 16))), 3) << "its number, top left";
    EXPECT_TRUE(reddish(page.pixelColor(cell(14).rect.center().toPoint())));
    EXPECT_FALSE(reddish(page.pixelColor(saturday.center().toPoint())));

    // The trip, begun the Friday before, is one bar from Sunday to Tuesday
    // that the days it crosses hold over.
    const GridEventShape &trip = cell(9).eventShapes.at(0);
    // The bar belongs to the first day shown, not to the trip's start on the 7th, which has no
    // cell here; Monday has a held-over entry for it.
    EXPECT_EQ(trip.event, made[0]);
    EXPECT_FALSE(trip.heldOver);
    EXPECT_NEAR(trip.shape.bounds().left(), cell(9).rect.left(), 4);
    EXPECT_NEAR(trip.shape.bounds().right(), cell(11).rect.right(), 4);
    EXPECT_TRUE(cell(10).eventShapes.at(0).heldOver);
    // The probe takes its x from Monday and its y from the bar kept by Sunday, so it finds blue
    // only if the bar is painted across Monday.
    EXPECT_TRUE(bluish(page.pixelColor(QPointF(cell(10).rect.center().x(), trip.shape.bounds().center().y()).toPoint())));

    // Wednesday's events down its cell, all-day first; Thursday overflows
    // with the badge at the foot of its cell.
    EXPECT_TRUE(lines.contains(QStringLiteral("20080312\tDentist\tZulu breakfast\tBeta meeting")));
    for (const GridEventShape &shape : cell(12).eventShapes)
        EXPECT_TRUE(cell(12).rect.contains(shape.shape.bounds().center()));
    // Laid out as drawn: the start time takes the breakfast onto a second
    // line, and the meeting goes below it.
    const QList<GridEventShape> &wednesday = cell(12).eventShapes;
    for (qsizetype i = 1; i < wednesday.size(); ++i)
        EXPECT_GE(wednesday[i].shape.bounds().top(), wednesday[i - 1].shape.bounds().bottom()) << i;
    EXPECT_TRUE(grid().displayRecord().didDrawingOverflowForDate(march(13)));
    const QRectF thursday = cell(13).rect;
    // Off the badge's white cross.
    EXPECT_TRUE(reddish(page.pixelColor(QPointF(thursday.center().x() + 3, thursday.bottom() - 11).toPoint())));
    // The tab in the filter skips the line listing the week's days, where 20080313 is followed by
    // a space.
    const QString thursdayLine = lines.filter(QStringLiteral("20080313\t")).value(0);
    EXPECT_TRUE(thursdayLine.startsWith(QStringLiteral("20080313\tItem 00\tItem 01")));
    // The line has to end with a plus sign and a count, then the badge; the number is left open
    // because it depends on how many of the 50 items fit.
    EXPECT_TRUE(thursdayLine.contains(QRegularExpression(QStringLiteral("\\t\\+\\d+\\t\\[badge\\]$"))))
        << thursdayLine.toStdString();
}

TEST_F(WeekAndDayGridPagesTest, ADayPageShowsItsDayInOneCellUnderItsName)
{
    pagesWith(GridPages::Kind::Day, march(12),
              {allDayLine(march(7), march(13), QStringLiteral("Trip to Lyon")),
               allDayLine(march(12), march(12), QStringLiteral("Dentist")),
               timedLine(march(12, 9), march(12, 10), QStringLiteral("Zulu breakfast"))});
    const QImage page = render(QStringLiteral("DayGridPage"));

    // The dentist comes before the trip although the trip was added first, so an event's place in
    // the dump need not match its index in `made`.
    EXPECT_EQ(dump().mid(0, 3), (QStringList{QStringLiteral("page 2008-03-12"), QStringLiteral("20080312"),
                                             QStringLiteral("20080312\tDentist\tTrip to Lyon\tZulu breakfast")}));
    ASSERT_EQ(grid().dayShapes().days().size(), 1);
    const QRectF day = cell(12).rect;
    EXPECT_NEAR(day.width(), grid().gridRect().width(), 1) << "the whole width";
    const QList<QRectF> names = grid().monthGridDayNameRects();
    ASSERT_EQ(names.size(), 1);
    EXPECT_NEAR(names[0].width(), day.width(), 1);
    EXPECT_EQ(grid().weekDayNameForGridDay(0), QStringLiteral("Wednesday"));
    EXPECT_GT(inkIn(page, names[0]), 20);

    // The events go across the cell; the trip goes on past the day, so its
    // bar keeps both ends square, while the dentist's day-long bar is round.
    ASSERT_EQ(cell(12).eventShapes.size(), 3);
    const auto outline = [this](const CalendarEvent *event) {
        return grid().displayRecord().displayedEventPaths(event).value(0);
    };
    for (const CalendarEvent *event : made) {
        const QRectF bounds = outline(event).boundingRect();
        EXPECT_NEAR(bounds.left(), day.left(), 5);
        EXPECT_NEAR(bounds.right(), day.right(), 5);
        EXPECT_TRUE(bluish(page.pixelColor(bounds.center().toPoint() + QPoint(int(bounds.width() / 3), 0))));
    }
    // A square corner contains the point half a point inside the top corner of the bounds; a
    // rounded one leaves it outside. One rounded top corner is enough to make this false.
    const auto squareEnds = [&](const CalendarEvent *event) {
        const QRectF bounds = outline(event).boundingRect();
        return outline(event).contains(bounds.topLeft() + QPointF(0.5, 0.5))
            && outline(event).contains(bounds.topRight() + QPointF(-0.5, 0.5));
    };
    EXPECT_TRUE(squareEnds(made[0]));
    EXPECT_FALSE(squareEnds(made[1]));
}

TEST_F(WeekAndDayGridPagesTest, WeekAndDayGridsPutATimedEventsStartTimeBeforeItsTitleOnItsFirstDay)
{
    // The expected titles write the time as 9:00 AM with a no-break space, a form that depends on
    // the locale, so the test sets one instead of taking the machine's.
    const ScopedDefaultLocale american(QLocale(QLocale::English, QLocale::UnitedStates));
    const QList<EventLine> events{timedLine(march(12, 9), march(12, 10), QStringLiteral("Zulu breakfast")),
                                  timedLine(march(11, 22, 30), march(12, 2), QStringLiteral("Night train")),
                                  allDayLine(march(12), march(12), QStringLiteral("Dentist"))};
    // The titles are those for 12 March. The night train began on the 11th, so it has no time in
    // any of the cases, and the month case expects no times at all.
    const struct
    {
        GridPages::Kind kind;
        CalendarDate first;
        QStringList titles;
    } cases[] = {
        {GridPages::Kind::Week, march(9), {"9:00\u00a0AM Zulu breakfast", "Night train", "Dentist"}},
        {GridPages::Kind::Day, march(12), {"9:00\u00a0AM Zulu breakfast", "Night train", "Dentist"}},
        {GridPages::Kind::Month, march(1), {"Zulu breakfast", "Night train", "Dentist"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        pagesWith(c.kind, c.first, events);
        const CellGridEventFrames frames(grid());
        QStringList titles;
        for (const CalendarEvent *event : made)
            titles << frames.titleOfEvent(*event, march(12)).text.string();
        EXPECT_EQ(titles, c.titles);
        if (c.kind == GridPages::Kind::Week) {
            EXPECT_EQ(frames.titleOfEvent(*made[1], march(11)).text.string(), QStringLiteral("10:30\u00a0PM Night train"))
                << "the time in one piece";
        }
    }
}
