#include "grids/CellGridEventLayout.h"

#include "graphics/ScopedPainterState.h"
#include "grids/GridOverflowBadge.h"
#include "grids/CellGrid.h"
#include "grids/text/CalendarEventTitleDisplay.h"
#include "grids/text/EventTitleDisplayDelegate.h"
#include "model/Calendar.h"
#include "model/Event.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The cell's room inside its frame line.
constexpr qreal CellInset = 1;
// A framed event's text inside its room.
constexpr qreal FramedTextSideInset = 2;
constexpr qreal FramedTextTopInset = 4;
// Gaps between events: below a framed one, and the rise of the next after
// an unframed one.
constexpr qreal FramedEventGap = 1;
constexpr qreal UnframedEventRise = 3;
// What a later framed event keeps clear below an earlier one.
constexpr qreal FramedClearance = 5;
// The room text keeps around the overflow badge.
constexpr qreal BadgeClearance = 1;

QRectF badgeRoom(const QRectF &cell)
{
    return overflowBadgeRect(cell).adjusted(-BadgeClearance, -BadgeClearance, BadgeClearance, BadgeClearance);
}

// Lays a title out as the grid's frames do (its text, its frame), with
// nothing drawn or recorded: what fits is found before a day is drawn.
class FrameMeasure : public EventTitleDisplayDelegate
{
public:
    explicit FrameMeasure(const EventTitleDisplayDelegate &frames)
        : m_frames(frames)
    {
    }

    bool isEventBeingEdited(const Event &event) const override { return m_frames.isEventBeingEdited(event); }
    AttributedString titleOfEvent(const Event &event, const CalendarDate &date) const override
    {
        return m_frames.titleOfEvent(event, date);
    }
    QRectF willDrawTitleForEvent(Event &, const QRectF &titleRect, const QRectF &, const CalendarDate &,
                                 const CalendarDate &, const QRectF &dateRect, QPainter *) override
    {
        m_title = titleRect;
        return frameRectForTitle(titleRect, dateRect);
    }
    QRectF frameRectForTitle(const QRectF &titleRect, const QRectF &dateRect) const override
    {
        return m_frames.frameRectForTitle(titleRect, dateRect);
    }

    // Where the title measured last went, its text and picture.
    const QRectF &title() const { return m_title; }

private:
    const EventTitleDisplayDelegate &m_frames;
    QRectF m_title;
};

} // namespace

// One day's layout under way: what its events use so far, top down. The
// events are placed first and only then drawn, so that what is drawn is
// what fits.
class CellGridEventLayout::Day
{
public:
    Day(CellGridEventLayout &layout, const CalendarDate &date, const GridDayShape &shape)
        : m_layout(layout)
        , m_date(date)
        , m_cell(shape.rect.adjusted(CellInset, CellInset, -CellInset, -CellInset))
        , m_badgeTop(badgeRoom(m_cell).top())
        , m_nextY(m_cell.y())
        , m_used(shape.obstacles)
    {
    }

    bool overflowed() const { return m_overflowed; }

    // The bars of the day before that reach this day stay where they are;
    // later events flow around them without moving down.
    void holdOver(const QList<GridEventShape> &priorDay)
    {
        for (const GridEventShape &prior : priorDay) {
            if (!prior.event->allDay() || !prior.event->fallsOnDateIgnoringTime(m_date))
                continue;
            const QRectF bar = prior.wholeDayShape.bounds();
            m_used = m_used.united(prior.unframed
                                       ? prior.wholeDayShape
                                       : Region(bar.adjusted(0, -FramedClearance, 0, FramedClearance)));
            m_eventRects.append(bar);
            GridEventShape heldOver = prior;
            heldOver.heldOver = true;
            m_shapes.append(heldOver);
            m_placed.insert(prior.event);
        }
    }

    // Places the day's events from the first not placed yet, the all-day
    // ones before the timed ones, until one overflows the cell.
    void placeEvents(const DayEvents &events)
    {
        const qsizetype allDayCount = events.allDayEvents.size();
        for (; !m_overflowed && m_step < allDayCount + events.timedEvents.size(); ++m_step) {
            const Resumption before{m_step, m_nextY, m_used, m_eventRects.size(), m_placements.size()};
            if (m_step < allDayCount)
                placeAllDayEvent(*events.allDayEvents.at(m_step));
            else
                place(*events.timedEvents.at(m_step - allDayCount), m_cell, m_date, Flow::AroundUsed);
            if (!m_badgeReached && reachedBadge(before))
                m_badgeReached = before;
        }
    }

    // Takes the overflow badge as one more obstacle, so that it hides none of
    // the titles, from the first event that reached its room: the badge
    // changes nothing of the layout above, which stays as it is.
    void keepBadgeClear()
    {
        const Resumption &from = *m_badgeReached;
        m_step = from.step;
        m_nextY = from.nextY;
        m_used = from.used.united(Region(badgeRoom(m_cell)));
        m_eventRects.resize(from.eventRects);
        m_placements.resize(from.placements);
        m_overflowed = false;
    }

    // Records the events placed, as they were placed, and answers them for
    // drawing; with the badge when the day overflowed.
    PlacedDay show(bool overflowed)
    {
        PlacedDay shown{m_date, m_cell, overflowed, {}};
        for (const Placement &placed : std::as_const(m_placements)) {
            const PlacedEventTitle title{placed.event, placed.through, placed.text, placed.obstacles};
            QRectF picture;
            const QRectF frame = m_layout.showTitle(title, m_date, &picture, nullptr);
            const QRectF eventRect = placed.unframed ? frame.translated(0, -UnframedEventRise) : frame;
            const QRectF wholeDay(placed.room.x(), eventRect.y(), placed.room.width(), frame.height());
            m_shapes.append({placed.event, Region(eventRect), Region(wholeDay), picture, placed.unframed, false});
            shown.titles.append(title);
        }
        return shown;
    }

    QList<GridEventShape> takeShapes() { return std::move(m_shapes); }

private:
    enum class Flow {
        // Around the used space, each earlier event across the whole room.
        AroundWholeWidths,
        AroundUsed,
    };

    // An event placed, and what it was laid out with.
    struct Placement
    {
        Event *event = nullptr;
        QRectF room;
        QRectF text;
        CalendarDate through;
        Region obstacles;
        bool unframed = false;
        QRectF frame;
        // The lowest its layout went, title or frame.
        qreal bottom = 0;
    };

    // The day as it was before one of its events was placed.
    struct Resumption
    {
        qsizetype step;
        qreal nextY;
        Region used;
        qsizetype eventRects;
        qsizetype placements;
    };

    void placeAllDayEvent(Event &event)
    {
        if (m_placed.contains(&event))
            return;
        if (event.moreThanOneDay())
            placeBar(event);
        else
            place(event, m_cell, m_date, Flow::AroundWholeWidths);
    }

    // Whether the event placed since `before` ended the day or went as low
    // as the badge's room, where the badge could change its layout.
    bool reachedBadge(const Resumption &before) const
    {
        return m_overflowed
            || (m_placements.size() > before.placements && m_placements.last().bottom > m_badgeTop);
    }

    // An all-day event of several days: one bar to its end or the row's last
    // shown day, whichever comes first.
    void placeBar(Event &event)
    {
        const CellGrid &grid = m_layout.m_grid;
        // A kind drawing less than the week (the day grid) ends the bar at
        // its last cell, so the bar does not close where the event goes on.
        const CalendarDate last = event.endDate()
                                      .earlierDateIgnoringTime(grid.lastVisibleDayOfWeekForDate(m_date))
                                      .earlierDateIgnoringTime(grid.gridDrawingEndDate());
        // A day grid draws its day also when that week day is hidden.
        CalendarDate through = grid.earliestVisibleDayInWeekBeforeDate(last).laterDateIgnoringTime(m_date);
        if (!grid.showNonIntervalEvents())
            while (!grid.dateInInterval(through) && m_date.isLessThanOrEqualToIgnoringTime(through))
                through = through.dateBySubtractingOneDay();
        const QRectF room = m_layout.m_days.shapeFromDate(m_date, through).bounds();
        m_used = m_used.united(m_layout.m_days.obstaclesFromDate(m_date, through));
        place(event, room, through, Flow::AroundWholeWidths);
    }

    void place(Event &event, QRectF room, const CalendarDate &through, Flow flow)
    {
        const bool unframed = !event.isFramed();
        const qreal bottom = room.bottom();
        room.setTop(m_nextY);
        room.setBottom(std::max(bottom, m_nextY));
        const QRectF text = unframed ? room
                                     : room.adjusted(FramedTextSideInset, FramedTextTopInset, -FramedTextSideInset,
                                                     -FramedTextTopInset);
        Region obstacles = flow == Flow::AroundWholeWidths ? extendedUsedSpace(m_used, room, m_eventRects, unframed)
                                                           : m_used;
        CalendarEventTitleDisplay &display = CalendarEventTitleDisplay::sharedCalendarEventTitleDisplay();
        FrameMeasure measure(m_layout.m_frames);
        const QRectF frame = display.calcTitleOfEvent(event, m_date, through, text, obstacles, &measure, nullptr,
                                                      nullptr);
        // A title that finds no room at all ends the day; one cut short is
        // shown as far as it goes (its frame cut at the room's bottom), and
        // ends the day after it.
        if (frame == QRectF()) {
            m_overflowed = true;
            return;
        }
        m_overflowed = !display.heldAllText();
        const QRectF eventRect = unframed ? frame.translated(0, -UnframedEventRise) : frame;
        m_nextY = unframed ? frame.bottom() - UnframedEventRise : frame.bottom() + FramedEventGap;
        const QRectF wholeDay(room.x(), eventRect.y(), room.width(), frame.height());
        m_used = m_used.united(Region(eventRect)).united(Region(wholeDay));
        m_eventRects.append(wholeDay);
        const qreal lowest = std::max(frame.bottom(), measure.title().bottom());
        m_placements.append({&event, room, text, through, std::move(obstacles), unframed, frame, lowest});
    }

    CellGridEventLayout &m_layout;
    const CalendarDate m_date;
    const QRectF m_cell;
    const qreal m_badgeTop;
    qreal m_nextY;
    Region m_used;
    QList<QRectF> m_eventRects;
    QList<Placement> m_placements;
    QList<GridEventShape> m_shapes;
    QSet<const Event *> m_placed;
    bool m_overflowed = false;
    // The next of the day's events to place, all-day ones first.
    qsizetype m_step = 0;
    // Where the first event that reached the badge's room was placed.
    std::optional<Resumption> m_badgeReached;
};

CellGridEventLayout::CellGridEventLayout(CellGrid &grid, GridDayShapes &days, EventTitleDisplayDelegate &frames)
    : m_grid(grid)
    , m_days(days)
    , m_frames(frames)
{
}

CellGridPlacedEvents CellGridEventLayout::layOutDays()
{
    m_days.clearEventShapes();
    m_grid.displayRecord().resetDisplayedEvents();
    CellGridPlacedEvents placed;
    const int columns = m_grid.geometry().columnCount();
    if (columns == 0)
        return placed;
    const qsizetype count = m_days.days().size();
    QList<GridEventShape> priorDay;
    for (qsizetype index = 0; index < count; ++index) {
        const CalendarDate date = m_days.days().at(index).date;
        if (index % columns == 0)
            priorDay.clear();
        if (!m_grid.dateInInterval(date) && !m_grid.showNonIntervalDays()) {
            priorDay.clear();
            continue;
        }
        priorDay = makeEventShapesForDate(date, priorDay, placed);
        for (const GridEventShape &shape : priorDay)
            m_days.addEventShape(date, shape);
    }
    return placed;
}

void CellGridEventLayout::showPlacedEvents(const CellGridPlacedEvents &placed, QPainter *painter)
{
    m_grid.displayRecord().resetDisplayedEvents();
    for (const PlacedDay &day : placed) {
        std::optional<ScopedPainterState> state;
        if (painter)
            state.emplace(*painter);
        for (const PlacedEventTitle &title : day.titles) {
            QRectF picture;
            showTitle(title, day.date, &picture, painter);
        }
        if (day.overflowed && painter) {
            drawOverflowInRect(*painter, day.cell);
            m_grid.displayRecord().addDrawingOverflowedDate(day.date);
        }
    }
}

QRectF CellGridEventLayout::showTitle(const PlacedEventTitle &title, const CalendarDate &date, QRectF *picture,
                                      QPainter *painter)
{
    return CalendarEventTitleDisplay::sharedCalendarEventTitleDisplay().calcTitleOfEvent(
        *title.event, date, title.through, title.text, title.obstacles, &m_frames, picture, painter);
}

QList<GridEventShape> CellGridEventLayout::makeEventShapesForDate(const CalendarDate &date,
                                                                   const QList<GridEventShape> &priorDay,
                                                                   CellGridPlacedEvents &placed)
{
    if (!m_grid.dateInInterval(date) && !m_grid.showNonIntervalEvents())
        return {};
    const GridDayShape *shape = m_days.dayForDate(date);
    Calendar *calendar = m_grid.calendar();
    if (!shape || !calendar)
        return {};
    const DayEvents events = calendar->eventsForDate(date);
    Day day(*this, date, *shape);
    day.holdOver(priorDay);
    day.placeEvents(events);
    // A day that overflows shows its badge: laid out again around it.
    const bool overflowed = day.overflowed();
    if (overflowed) {
        day.keepBadgeClear();
        day.placeEvents(events);
    }
    placed.append(day.show(overflowed));
    return day.takeShapes();
}

Region CellGridEventLayout::extendedUsedSpace(const Region &used, const QRectF &rect,
                                               const QList<QRectF> &eventRects, bool unframed)
{
    QList<QRectF> widened;
    widened.reserve(eventRects.size());
    for (QRectF earlier : eventRects) {
        if (earlier.left() > rect.left())
            earlier.setLeft(rect.left());
        if (earlier.right() < rect.right())
            earlier.setRight(rect.right());
        if (!unframed)
            earlier.setHeight(earlier.height() + FramedClearance);
        widened.append(earlier);
    }
    return used.united(Region::fromRects(widened));
}
