#include "GridPages.h"

#include "grids/CellGrid.h"
#include "elements/items/ElementGeometry.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/OverflowSign.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/text/PageResolution.h"
#include "support/RecordingGridPageView.h"
#include "support/RenderOutput.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

const CalendarDate March(2008, 3, 1);

EventLine allDay(const CalendarDate &first, const CalendarDate &last, const QString &title)
{
    return {true, first, last, title, {}, 0};
}

EventLine timed(const CalendarDate &start, const QString &title)
{
    return {false, start, start.dateByAddingSeconds(3600), title, {}, 0};
}

bool isInk(const QColor &color)
{
    return color.lightness() < 100;
}

bool isEventBlue(const QColor &color)
{
    return color.blue() > color.red() + 40;
}

bool isReddish(const QColor &color)
{
    return color.red() > 180 && color.green() < 150 && color.blue() < 150;
}

// March 2008 on the renderer's page (a month grid in its built-in look over
// 792 x 612 points, weeks from Sunday 24 February), with the given events.
class MonthGridEventsTest : public ::testing::Test
{
protected:
    ~MonthGridEventsTest() override { EventLoopTurn::finish(); }

    GridPages &pagesWith(const QList<EventLine> &events, const QSizeF &page = QSizeF(792, 612))
    {
        pages = std::make_unique<GridPages>(GridPages::Setup{March, 1, page, std::nullopt});
        made = pages->addEvents(events);
        return *pages;
    }

    QImage render(const QString &name)
    {
        const QImage picture = pages->pagePicture(0);
        keepRendering(picture, QStringLiteral("MonthGridEvents_") + name);
        return picture;
    }

    // The shown page as the screen draws it, through the elements' caches.
    QImage drawnOnScreen() { return drawnOnScreen(*pages); }
    static QImage drawnOnScreen(GridPages &shown)
    {
        QImage page(792, 612, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        setPageResolution(page);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        shown.drawPage(painter, ElementDrawingCache::Output::Display);
        return page;
    }

    const GridDayShape &day(int dayOfMonth) { return *grid().dayShapes().dayForDate(CalendarDate(2008, 3, dayOfMonth)); }
    CellGrid &grid() { return pages->grid(); }
    // The dump's line of a day; empty when the day shows nothing.
    QString dumpLine(int dayOfMonth)
    {
        const QString key = CalendarDate(2008, 3, dayOfMonth).descriptionDateOnly() + u'\t';
        for (const QString &line : pages->dumpOfShownPage().split(u'\n'))
            if (line.startsWith(key))
                return line;
        return {};
    }

    std::unique_ptr<GridPages> pages;
    QList<CalendarEvent *> made;
};

} // namespace

TEST_F(MonthGridEventsTest, TheFirstEventThatDoesNotFitEndsTheDayWithTheBadge)
{
    const CalendarDate day20(2008, 3, 20);
    QList<EventLine> many;
    for (int i = 0; i < 12; ++i)
        many.append(allDay(day20, day20, QStringLiteral("Event %1").arg(i, 2, 10, QLatin1Char('0'))));
    // How many one-line events a cell holds.
    int fit = 0;
    while (fit < many.size()) {
        pagesWith(many.mid(0, fit + 1));
        render(QStringLiteral("Crowded"));
        if (grid().displayRecord().didDrawingOverflowForDate(day20))
            break;
        ++fit;
    }
    ASSERT_GE(fit, 3);
    ASSERT_LT(fit, many.size());

    struct Case
    {
        int events;
        bool overflows;
    } cases[] = {{fit, false}, {fit + 1, true}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.events);
        pagesWith(many.mid(0, test.events));
        const QImage picture = render(QStringLiteral("Fitting%1").arg(test.events));
        const GridDayShape &cell = day(20);
        EXPECT_EQ(grid().displayRecord().didDrawingOverflowForDate(cell.date), test.overflows);
        const QPointF badge(cell.rect.center().x(), cell.rect.bottom() - 1 - 12 + 5.5);
        EXPECT_EQ(isReddish(picture.pixelColor(badge.toPoint() + QPoint(2, 2))), test.overflows);
        // With the badge, the events that would reach into it are left out too.
        const int shown = int(cell.eventShapes.size());
        EXPECT_TRUE(test.overflows ? shown == fit || shown == fit - 1 : shown == fit) << shown;
        QStringList titles;
        for (int i = 0; i < shown; ++i)
            titles << QStringLiteral("Event %1").arg(i, 2, 10, QLatin1Char('0'));
        const QString leftOut = test.overflows ? QStringLiteral("\t+%1\t[badge]").arg(test.events - shown) : QString();
        EXPECT_EQ(dumpLine(20).toStdString(), (QStringLiteral("20080320\t") + titles.join(u'\t') + leftOut).toStdString());
        // The events go down the cell, each below the one before it.
        for (qsizetype i = 1; i < cell.eventShapes.size(); ++i)
            EXPECT_GT(cell.eventShapes[i].shape.bounds().top(), cell.eventShapes[i - 1].shape.bounds().bottom());
    }
}

TEST_F(MonthGridEventsTest, AnAllDayEventOverAWeekBreakIsOneBarInEachRow)
{
    // Friday 7 to Tuesday 11 March; the week breaks after Saturday 8.
    pagesWith({allDay(CalendarDate(2008, 3, 7), CalendarDate(2008, 3, 11), QStringLiteral("Trip")),
               timed(CalendarDate(2008, 3, 10, 9, 0), QStringLiteral("Meeting"))});
    const QImage picture = render(QStringLiteral("WeekBreak"));
    const CalendarEvent *trip = made[0];

    const GridEventShape &first = day(7).eventShapes.at(0);
    EXPECT_EQ(first.event, trip);
    EXPECT_FALSE(first.heldOver);
    // Across the days' rooms, a few points in from their cells' edges.
    EXPECT_NEAR(first.shape.bounds().left(), day(7).rect.left(), 4);
    EXPECT_NEAR(first.shape.bounds().right(), day(8).rect.right(), 4);
    ASSERT_EQ(day(8).eventShapes.size(), 1);
    EXPECT_TRUE(day(8).eventShapes.at(0).heldOver);
    EXPECT_EQ(day(8).eventShapes.at(0).shape, first.shape);

    // The next row starts the bar afresh.
    const GridEventShape &second = day(9).eventShapes.at(0);
    EXPECT_FALSE(second.heldOver);
    EXPECT_NEAR(second.shape.bounds().left(), day(9).rect.left(), 4);
    EXPECT_NEAR(second.shape.bounds().right(), day(11).rect.right(), 4);
    EXPECT_GT(second.shape.bounds().top(), day(9).rect.top() - 1);
    // A day the bar crosses lays its own events out below it.
    ASSERT_EQ(day(10).eventShapes.size(), 2);
    EXPECT_TRUE(day(10).eventShapes.at(0).heldOver);
    EXPECT_GE(day(10).eventShapes.at(1).shape.bounds().top(), second.shape.bounds().bottom());
    EXPECT_EQ(grid().displayRecord().displayedCount(trip), 2) << "one bar in each row";
    EXPECT_EQ(dumpLine(10).toStdString(), "20080310\tTrip\tMeeting");

    // The bar's fill crosses the cell it is held over into.
    const QPointF inBar(day(8).rect.center().x(), first.shape.bounds().center().y());
    const QColor fill = picture.pixelColor(inBar.toPoint());
    EXPECT_GT(fill.blue(), fill.red() + 40) << "the new events' blue";
}

TEST_F(MonthGridEventsTest, AllDayEventsComeFirstThenTimedOnesByStartThenTitle)
{
    const CalendarDate day12(2008, 3, 12);
    pagesWith({timed(CalendarDate(2008, 3, 12, 14, 0), QStringLiteral("beta meeting")),
               timed(CalendarDate(2008, 3, 12, 9, 0), QStringLiteral("Zulu breakfast")),
               timed(CalendarDate(2008, 3, 12, 14, 0), QStringLiteral("Alpha review")),
               allDay(day12, day12, QStringLiteral("Dentist"))});
    render(QStringLiteral("Order"));
    EXPECT_EQ(dumpLine(12).toStdString(), "20080312\tDentist\tZulu breakfast\tAlpha review\tbeta meeting");
}

TEST_F(MonthGridEventsTest, ATitlesPictureIsDrawnInItsFrameAndTheTextKeepsClearOfIt)
{
    const CalendarDate day5(2008, 3, 5);
    pagesWith({allDay(day5, day5, QStringLiteral("Garden party with friends"))});
    CalendarEvent *party = made[0];
    party->setImageWidth(30);
    party->setImageHeight(20);
    party->setImageLocX(1);
    QImage green(QSize(60, 40), QImage::Format_ARGB32);
    green.fill(QColor(0, 200, 0));
    auto *picture = pages->document().managedObjectContext()->insertNewObject<CalendarImage>(
        QStringLiteral("CalendarImage"));
    picture->setDayDisplayStyle(party->displayStyle());
    picture->setName(pages->document().addPastedImage(green, QStringLiteral("garden")));
    EventLoopTurn::finish();
    const QImage page = render(QStringLiteral("Picture"));

    const GridEventShape &shape = day(5).eventShapes.at(0);
    ASSERT_FALSE(shape.imageRect.isNull());
    EXPECT_TRUE(shape.shape.bounds().contains(shape.imageRect.center()));
    EXPECT_NEAR(shape.imageRect.right(), day(5).rect.right() - 8, 3) << "on the right, at locX 1";
    const QColor seen = page.pixelColor(shape.imageRect.center().toPoint());
    EXPECT_GT(seen.green(), 150);
    EXPECT_LT(seen.red(), 90);
    // The frame grew to hold the picture, the title beside it.
    EXPECT_GE(shape.shape.bounds().height(), 20);
}

TEST_F(MonthGridEventsTest, TheOverlayRingsSelectedEventsAndAnEditedTitleIsRecordedButNotDrawn)
{
    const CalendarDate day13(2008, 3, 13);
    pagesWith({allDay(day13, day13, QStringLiteral("Review")), allDay(day13, day13, QStringLiteral("Zoo"))});
    const QImage unringed = render(QStringLiteral("BeforeSelection"));
    QImage page = unringed;
    pages->document().selectEvent(made[0], SelectionChange::Replace);
    const QRectF outline = grid().displayRecord().displayedEventPaths(made[0]).at(0).boundingRect();
    {
        QPainter painter(&page);
        grid().noncachedFinalDraw(painter);
    }
    keepRendering(page, QStringLiteral("MonthGridEvents_Ring"));
    const QRect around = outline.adjusted(-10, -10, 10, 10).toAlignedRect();
    int ringed = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            ringed += page.pixel(x, y) != unringed.pixel(x, y) ? 1 : 0;
    EXPECT_GT(ringed, 20) << "a ring round it";
    const QPoint inEvent = outline.center().toPoint();
    EXPECT_EQ(page.pixelColor(inEvent), unringed.pixelColor(inEvent)) << "the event itself stays as it was";

    // Edited in place: laid out and recorded, its frame and text left to the editor.
    RecordingGridPageView view;
    ASSERT_TRUE(grid().eventEditing().beginTitleEditorInView(view.titleEditorHost(), QRectF(0, 0, 100, 20), made[1],
                                                             TitleSelection::Caret));
    EventLoopTurn::finish();
    const QImage editing = render(QStringLiteral("Editing"));
    ASSERT_EQ(day(13).eventShapes.size(), 2);
    EXPECT_TRUE(grid().displayRecord().isEventShowing(made[1]));
    const QColor underEditor = editing.pixelColor(day(13).eventShapes.at(1).shape.bounds().center().toPoint());
    EXPECT_LT(std::abs(underEditor.red() - underEditor.blue()), 40) << "the cell's own pale fill, no event blue";
}

// In a crowded day, on pages whose cells are wide, tall and flat: the ring
// of a selected event between others stays in the event's own place in the
// cell. It shows there, and covers neither the events above and below it
// nor the cell's edge and the next cell.
TEST_F(MonthGridEventsTest, ASelectedEventsRingStaysInItsOwnPlaceInACrowdedCell)
{
    const CalendarDate day13(2008, 3, 13);
    for (const QSizeF &size : {QSizeF(792, 612), QSizeF(500, 1100), QSizeF(1100, 500)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        pagesWith({allDay(day13, day13, QStringLiteral("Review")), allDay(day13, day13, QStringLiteral("Zoo")),
                   timed(CalendarDate(2008, 3, 13, 9, 0), QStringLiteral("Dentist"))},
                  size);
        const QImage unringed = render(QStringLiteral("Crowded%1").arg(size.width()));
        const QList<GridEventShape> &shapes = day(13).eventShapes;
        ASSERT_GE(shapes.size(), 3);
        const Event *middle = shapes.at(1).event;
        pages->document().selectEvent(const_cast<Event *>(middle), SelectionChange::Replace);
        QImage page = unringed;
        {
            QPainter painter(&page);
            grid().noncachedFinalDraw(painter);
        }
        keepRendering(page, QStringLiteral("MonthGridEvents_CrowdedRing%1").arg(size.width()));
        const QTransform toPage = static_cast<const DisplayItem &>(grid()).geometry().displayTransform();
        const QRect cell = toPage.mapRect(day(13).rect).toAlignedRect();
        QList<QRect> neighbours;
        for (const GridEventShape &shape : shapes)
            if (shape.event != middle)
                for (const QPainterPath &outline : grid().displayRecord().displayedEventPaths(shape.event))
                    neighbours.append(toPage.mapRect(outline.boundingRect()).toAlignedRect().adjusted(1, 1, -1, -1));
        int ringed = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                if (page.pixel(x, y) == unringed.pixel(x, y))
                    continue;
                ++ringed;
                const QPoint at(x, y);
                ASSERT_TRUE(cell.contains(at)) << "out of the cell at " << x << ", " << y;
                for (const QRect &neighbour : std::as_const(neighbours))
                    ASSERT_FALSE(neighbour.contains(at)) << "over an event beside it at " << x << ", " << y;
            }
        EXPECT_GT(ringed, 20) << "the ring shows";
    }
}

TEST_F(MonthGridEventsTest, EveryDayNumberShowsOverTheEventsThatFlowAroundIt)
{
    QList<EventLine> busy;
    for (int day = 1; day <= 31; ++day) {
        const CalendarDate date(2008, 3, day);
        busy << allDay(date, date, QStringLiteral("Conference on the early history of calendars"))
             << timed(CalendarDate(2008, 3, day, 9, 0), QStringLiteral("Standing meeting"));
    }
    pagesWith({});
    const QImage bare = render(QStringLiteral("NumbersAlone"));
    pagesWith(busy);
    const QImage page = render(QStringLiteral("NumbersOverEvents"));

    for (int dayOfMonth = 1; dayOfMonth <= 31; ++dayOfMonth) {
        SCOPED_TRACE(dayOfMonth);
        const GridDayShape &cell = day(dayOfMonth);
        ASSERT_FALSE(cell.eventShapes.isEmpty());
        const DisplayStyle *style = grid().cellDisplayStyle(grid().dayCellKind(cell.date), cell.date);
        ASSERT_NE(style, nullptr);
        const QRect number = DisplayStyleDayNumber(*style).dateNumberRectInDateRect(cell.rect).toAlignedRect();
        int ink = 0;
        int inkKept = 0;
        for (int y = number.top(); y <= number.bottom(); ++y) {
            for (int x = number.left(); x <= number.right(); ++x) {
                if (!isInk(bare.pixelColor(x, y)))
                    continue;
                ++ink;
                inkKept += isInk(page.pixelColor(x, y)) ? 1 : 0;
            }
        }
        ASSERT_GT(ink, 5) << "the number is drawn";
        EXPECT_GE(inkKept, ink * 9 / 10) << "no event covers it";
    }
}

// The title that does not fit whole is drawn as far as it goes, cut at the
// cell's bottom, and ends the day; the badge comes after it, and the titles
// keep clear of the badge, so it hides none of their text.
TEST_F(MonthGridEventsTest, AnOverflowingDayShowsTheCutTitleAndItsBadgeHidesNoText)
{
    const CalendarDate day20(2008, 3, 20);
    QList<EventLine> events;
    for (int i = 0; i < 14; ++i)
        events.append(allDay(day20, day20, i % 3 == 1 ? QStringLiteral("Flight training %1 and the long way home").arg(i)
                                                      : QStringLiteral("Flight %1").arg(i)));
    int overflowed = 0;
    for (qsizetype count = 4; count <= events.size(); ++count) {
        SCOPED_TRACE(count);
        pagesWith(events.mid(0, count));
        const QImage picture = render(QStringLiteral("Overflowing%1").arg(count));
        const GridDayShape &cell = day(20);
        if (!grid().displayRecord().didDrawingOverflowForDate(day20))
            continue;
        ++overflowed;
        ASSERT_FALSE(cell.eventShapes.isEmpty());
        const QRectF room = cell.rect.adjusted(1, 1, -1, -1);
        for (const GridEventShape &shape : cell.eventShapes)
            EXPECT_LE(shape.shape.bounds().bottom(), room.bottom()) << "cut at the cell's bottom";
        // Where the badge shows (not where the cut title is the day's
        // sign), around it only the badge and the events' fills: no text.
        const auto placed = std::find_if(grid().placedEvents().cbegin(), grid().placedEvents().cend(),
                                         [&](const PlacedDay &placedDay) { return placedDay.date == day20; });
        ASSERT_NE(placed, grid().placedEvents().cend());
        if (!placed->sign.isDrawn()) {
            EXPECT_EQ(placed->sign.kind, OverflowSign::Kind::CutTitle);
            EXPECT_EQ(cell.eventShapes.size(), count) << "every event shown";
            continue;
        }
        const QRectF badge = overflowBadgeRect(room);
        const QRect around = badge.adjusted(-1, -1, 1, 1).toAlignedRect();
        int ink = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                ink += isInk(picture.pixelColor(x, y)) && !isReddish(picture.pixelColor(x, y)) ? 1 : 0;
        EXPECT_EQ(ink, 0) << "text by the badge";
    }
    EXPECT_GE(overflowed, 3);

    // A long title where two lines are left: shown as far as it goes, and
    // listed with the day's events, with nothing left out after it: its
    // ellipsis is the day's sign, no badge.
    QList<EventLine> oneLiners;
    int fit = 0;
    for (;; ++fit) {
        oneLiners.append(allDay(day20, day20, QStringLiteral("Flight %1").arg(fit, 2, 10, QLatin1Char('0'))));
        pagesWith(oneLiners);
        render(QStringLiteral("OneLiners"));
        if (grid().displayRecord().didDrawingOverflowForDate(day20))
            break;
    }
    ASSERT_GE(fit, 3);
    oneLiners[fit - 2].title =
        QStringLiteral("Zeppelin ride over the lake with the whole family, the neighbours and their two dogs");
    pagesWith(oneLiners.mid(0, fit - 1));
    const QImage cut = render(QStringLiteral("CutTitle"));
    EXPECT_TRUE(grid().displayRecord().didDrawingOverflowForDate(day20));
    QStringList titles;
    for (int i = 0; i < fit - 1; ++i)
        titles << oneLiners[i].title;
    EXPECT_EQ(dumpLine(20).toStdString(),
              (QStringLiteral("20080320\t") + titles.join(u'\t') + QStringLiteral("\t[cut title]")).toStdString());
    const QRect frame = day(20).eventShapes.last().shape.bounds().toAlignedRect();
    int ink = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            ink += isInk(cut.pixelColor(x, y)) ? 1 : 0;
    EXPECT_GT(ink, 20) << "its text is drawn";
}

TEST_F(MonthGridEventsTest, AnEventWithoutATitleTakesAnEmptyLineAndTheDayGoesOn)
{
    const CalendarDate day18(2008, 3, 18);
    pagesWith({allDay(day18, day18, QStringLiteral("untitled")), allDay(day18, day18, QStringLiteral("Lunch")),
               timed(CalendarDate(2008, 3, 18, 15, 0), QStringLiteral("Call"))});
    made[0]->setValueForKey(QVariant(), QStringLiteral("titleAttributedStringData"));
    ASSERT_TRUE(made[0]->title().isNull());
    EventLoopTurn::finish();
    render(QStringLiteral("Untitled"));
    EXPECT_FALSE(grid().displayRecord().didDrawingOverflowForDate(day18));
    EXPECT_EQ(dumpLine(18).toStdString(), "20080318\tLunch\t\tCall") << "sorted by title, then the timed";
    ASSERT_EQ(day(18).eventShapes.size(), 3);
    EXPECT_GT(day(18).eventShapes.at(1).shape.bounds().height(), 5) << "one empty line";
}

// A grid drawn again casts its events' shadows as a page drawn from scratch
// does: again alike after a change that leaves the events where they were,
// and anew where a bar grows with its title, a shadow changes or a bar lets
// the page through.
TEST_F(MonthGridEventsTest, AGridDrawnAgainCastsItsEventsShadowsAsAFreshPageDoes)
{
    const CalendarDate day12(2008, 3, 12);
    const QList<EventLine> lines{allDay(day12, day12, QStringLiteral("Alpha")),
                                 allDay(day12, CalendarDate(2008, 3, 13), QStringLiteral("Beta")),
                                 timed(CalendarDate(2008, 3, 20, 9), QStringLiteral("Dentist"))};
    const struct
    {
        const char *what;
        std::function<void(const QList<CalendarEvent *> &)> change;
    } changes[] = {
        {"nothing", [](const QList<CalendarEvent *> &) {}},
        {"a title that takes two lines",
         [](const QList<CalendarEvent *> &events) {
             events[0]->setTitle(QStringLiteral("Alpha and omega, the first and the last of them all"));
         }},
        {"a shadow further down", [](const QList<CalendarEvent *> &events) { events[1]->setShadowYOffset(6); }},
        {"a bar that lets the page through",
         [](const QList<CalendarEvent *> &events) {
             events[2]->displayStyle()->setFillMode(DisplayStyle::SolidFill);
             events[2]->displayStyle()->setFillColor(QColor(120, 160, 230, 110));
         }},
    };
    pagesWith(lines);
    drawnOnScreen();
    for (size_t count = 0; count < std::size(changes); ++count) {
        SCOPED_TRACE(changes[count].what);
        changes[count].change(made);
        grid().needsDisplay();
        EventLoopTurn::finish();
        const QImage again = drawnOnScreen();
        GridPages fresh({March, 1, QSizeF(792, 612), std::nullopt});
        const QList<CalendarEvent *> freshEvents = fresh.addEvents(lines);
        for (size_t each = 0; each <= count; ++each)
            changes[each].change(freshEvents);
        EventLoopTurn::finish();
        EXPECT_EQ(again, drawnOnScreen(fresh));
    }
}

// No shadow darkens an event's bar, its own or another's, whatever the
// bar's fill and frame: a bar that hides what is under it covers the
// shadows itself, the others keep them off.
TEST_F(MonthGridEventsTest, NoShadowDarkensAnEventsBarWhateverItsFillAndFrame)
{
    const CalendarDate day12(2008, 3, 12);
    const QColor fill(120, 160, 230);
    const QColor frame(20, 40, 120);
    const struct
    {
        const char *what;
        QColor fill;
        float thickness;
        QColor frame;
    } cases[] = {
        {"opaque, framed", fill, 1, frame},
        {"opaque, no frame", fill, 0, frame},
        {"opaque, see-through frame", fill, 2, QColor(20, 40, 120, 90)},
        {"see-through", QColor(120, 160, 230, 110), 1, frame},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        pagesWith({allDay(day12, day12, QStringLiteral("Alpha")), allDay(day12, day12, QStringLiteral("Beta"))});
        for (CalendarEvent *event : made) {
            DisplayStyle *style = event->displayStyle();
            style->setFillMode(DisplayStyle::SolidFill);
            style->setFillColor(c.fill);
            style->setFrameThickness(c.thickness);
            style->setFrameColor(c.frame);
            // Dark, and far enough down to fall on the next bar.
            event->setShadowColor(Qt::black);
            event->setShadowYOffset(8);
        }
        EventLoopTurn::finish();
        const QImage shaded = drawnOnScreen();
        for (CalendarEvent *event : made)
            event->setShadowEnabled(false);
        EventLoopTurn::finish();
        const QImage plain = drawnOnScreen();
        EXPECT_NE(shaded, plain) << "no shadow was cast";
        ASSERT_EQ(day(12).eventShapes.size(), 2);
        int darkened = 0;
        for (const GridEventShape &bar : day(12).eventShapes) {
            // Clear of the rounded ends, beyond which a shadow may fall.
            const QRect inside = bar.shape.bounds().toAlignedRect().adjusted(8, 2, -8, -2);
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    darkened += qGray(shaded.pixel(x, y)) < qGray(plain.pixel(x, y)) - 1;
        }
        EXPECT_EQ(darkened, 0);
    }
}

// A PDF takes the events' shadows at the detail their blur shows. It still
// holds each page with its text, the shadows fall where the screen shows
// them, and the screen draws the page afterwards as it did before, not from
// what was made for the PDF.
TEST_F(MonthGridEventsTest, APrintedMonthKeepsItsTextAndShadowsAndTheScreenDrawsAsBefore)
{
    pages = std::make_unique<GridPages>(GridPages::Setup{March, 2, QSizeF(792, 612), std::nullopt});
    pages->addEvents({timed(CalendarDate(2008, 3, 20, 9), QStringLiteral("Dentist")),
                      allDay(CalendarDate(2008, 4, 16), CalendarDate(2008, 4, 16), QStringLiteral("Zulu breakfast"))});
    // April, the last page printed, so nothing but the print comes between.
    const auto onScreen = [this] {
        pages->showPage(1);
        return drawnOnScreen();
    };
    const QImage before = onScreen();
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(pages->writePdf(buffer));
    EXPECT_EQ(onScreen(), before) << "drawn as before the print";

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 2);
    EXPECT_TRUE(document->page(0)->text(QRectF()).contains(QStringLiteral("Dentist")));
    const QString april = document->page(1)->text(QRectF());
    EXPECT_TRUE(april.contains(QStringLiteral("Zulu breakfast"))) << april.toStdString();
    EXPECT_TRUE(april.contains(QStringLiteral("April"))) << april.toStdString();

    // Under the bar of 16 April, where its shadow falls: as dark in print
    // (at 216 dpi, scaled up smoothly) as on screen, and darker than the cell.
    const QRectF cell = grid().dayShapes().dayForDate(CalendarDate(2008, 4, 16))->rect;
    QRect bar;
    for (int y = int(cell.top()); y < int(cell.bottom()); ++y)
        for (int x = int(cell.left()); x < int(cell.right()); ++x)
            if (isEventBlue(before.pixelColor(x, y)))
                bar |= QRect(x, y, 1, 1);
    ASSERT_FALSE(bar.isEmpty());
    const QImage printed = document->page(1)->renderToImage(216, 216);
    const int paper = qGray(before.pixel(bar.center().x(), int(cell.bottom()) - 3));
    int shaded = 0;
    for (int x = bar.left() + 6; x < bar.right() - 6; ++x) {
        const int y = bar.bottom() + 2;
        const int screen = qGray(before.pixel(x, y));
        const int print = qGray(printed.pixel(x * 3 + 1, y * 3 + 1));
        shaded += screen < paper - 10;
        EXPECT_LE(std::abs(screen - print), 24) << x << "," << y;
    }
    EXPECT_GT(shaded, bar.width() / 2) << "the shadow shows under the bar";
}

// At actual size the grid draws itself straight into its bitmap layer, which
// must hold what its recording replays there (pictures, event shadows and
// all), and be drawn again after any change.
TEST_F(MonthGridEventsTest, AGridDrawnStraightIntoItsLayerIsItsRecordingReplayed)
{
    const CalendarDate day5(2008, 3, 5);
    pagesWith({allDay(day5, CalendarDate(2008, 3, 7), QStringLiteral("Garden week")),
               timed(CalendarDate(2008, 3, 5, 9), QStringLiteral("Dentist")),
               timed(CalendarDate(2008, 3, 18, 14), QStringLiteral("Call the plumber about the kitchen sink"))});
    made[0]->setImageWidth(30);
    made[0]->setImageHeight(20);
    // Fine stripes, which come out otherwise at another detail.
    QImage striped(QSize(77, 53), QImage::Format_ARGB32);
    for (int x = 0; x < striped.width(); ++x)
        for (int y = 0; y < striped.height(); ++y)
            striped.setPixelColor(x, y, x % 3 == 0 ? QColor(200, 0, 0) : QColor(0, 200, 0));
    auto *picture = pages->document().managedObjectContext()->insertNewObject<CalendarImage>(
        QStringLiteral("CalendarImage"));
    picture->setDayDisplayStyle(made[0]->displayStyle());
    picture->setName(pages->document().addPastedImage(striped, QStringLiteral("garden")));
    EventLoopTurn::finish();
    const auto onScreen = [this](const QString &name) {
        const QImage page = drawnOnScreen();
        keepRendering(page, QStringLiteral("MonthGridEvents_") + name);
        return page;
    };
    ElementDrawingCache &cache = grid().drawingCache();
    const QImage first = onScreen(QStringLiteral("Straight"));
    ASSERT_FALSE(cache.hasVectorLayer()) << "drawn straight";
    const QImage straight = cache.bitmapLayer().copy();
    cache.generateCacheLayer(ElementSelection::Unselected);
    EXPECT_EQ(cache.layerImage(1), straight);
    EXPECT_EQ(render(QStringLiteral("StraightExported")), first) << "as a picture export replays the recording";

    made[1]->setTitle(QStringLiteral("Dentist at nine"));
    EventLoopTurn::finish();
    const QImage changed = onScreen(QStringLiteral("StraightChanged"));
    EXPECT_NE(changed, first);
    EXPECT_EQ(render(QStringLiteral("StraightChangedExported")), changed);
}
