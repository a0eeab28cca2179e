#include "grids/CellGridEventLayout.h"

#include "graphics/PlaneGeometry.h"
#include "graphics/ScopedPainterState.h"
#include "grids/OverflowSign.h"
#include "grids/CellGrid.h"
#include "grids/text/CalendarEventTitleDisplay.h"
#include "grids/text/EventTitleDisplayDelegate.h"
#include "model/Calendar.h"
#include "model/Event.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The cell's room inside its frame line.
constexpr qreal CellInset = 1;
// A framed event's text inside its room.
constexpr qreal FramedTextSideInset = 2;
constexpr qreal FramedTextTopInset = 4;
// Titles that flow beside a day's number keep about a space away from it,
// so that a start time never reads as more digits of the number.
constexpr qreal NumberGapPerHeight = 0.25;
// Gaps between events: below a framed one, and the rise of the next after
// an unframed one.
constexpr qreal FramedEventGap = 1;
constexpr qreal UnframedEventRise = 3;
// What a later framed event keeps clear below an earlier one.
constexpr qreal FramedClearance = 5;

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
    EventTitleText titleOfEvent(const Event &event, const CalendarDate &date) const override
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
    Day(CellGridEventLayout &layout, const CalendarDate &date, const GridDayShape &shape, const DayEvents &events)
        : m_layout(layout)
        , m_date(date)
        , m_events(events)
        , m_cell(shape.rect.adjusted(CellInset, CellInset, -CellInset, -CellInset))
        , m_wholeCell(shape.rect)
        , m_badgeTop(grownBy(overflowBadgeRect(m_cell), overflowSignClearance(OverflowSign::Kind::Badge)).top())
        , m_progress{m_cell.y(), keptClearOfTitles(shape.obstacles)}
        , m_numbers(shape.obstacles)
    {
    }

    bool overflowed() const { return m_progress.overflowed; }

    // The bars of the day before that reach this day stay where they are;
    // later events flow around them without moving down.
    void holdOver(const QList<GridEventShape> &priorDay)
    {
        for (const GridEventShape &prior : priorDay) {
            if (!prior.event->allDay() || !prior.event->fallsOnDateIgnoringTime(m_date))
                continue;
            const QRectF bar = prior.wholeDayShape.bounds();
            m_progress.used = m_progress.used.united(
                prior.unframed ? prior.wholeDayShape : Region(bar.adjusted(0, -FramedClearance, 0, FramedClearance)));
            m_progress.eventRects.append(bar);
            m_heldOver = m_heldOver.united(prior.wholeDayShape).united(prior.shape);
            GridEventShape heldOver = prior;
            heldOver.heldOver = true;
            m_shapes.append(heldOver);
            m_placed.insert(prior.event);
        }
    }

    // Places the day's events from the first not placed yet, the all-day
    // ones before the timed ones, until one overflows the cell.
    void placeEvents()
    {
        Progress &now = m_progress;
        const qsizetype allDayCount = m_events.allDayEvents.size();
        for (; !now.overflowed && now.step < allDayCount + m_events.timedEvents.size(); ++now.step) {
            const Resumption before{now.step, now.nextY, now.used, now.eventRects.size(), now.placements.size()};
            if (now.step < allDayCount)
                placeAllDayEvent(*m_events.allDayEvents.at(now.step));
            else
                place(*m_events.timedEvents.at(now.step - allDayCount), m_cell, m_date, Flow::AroundUsed, m_numbers,
                      NumberSide::Beside);
            if (!now.badgeReached && reachedBadge(before))
                now.badgeReached = before;
        }
    }

    // An overflowing day shows a sign that more follow. Where every event
    // shows and only the last title is cut short, the title's ellipsis is
    // the sign: a badge saying one more would tell less than the title. Where
    // an event does not show at all, the sign goes where it covers no title,
    // frame or day number: the badge, else (in a cell without room for it)
    // the count of the events left out, else a mark. The largest sign the
    // cell has room for is shown:
    // 1. beside the day's titles, where the cell has room for both:
    //    a. on a band of its own at the bottom of the cell, its standard
    //       place: the events from the first that reached that band are
    //       laid out again to end above it (those above keep their layout,
    //       which the sign cannot change), so that the sign splits no line
    //       and sits on no frame;
    //    b. where the titles of the whole cell leave room (at the bottom,
    //       else at the top beside the day number);
    //    c. in the bottom right corner, the events from the first that
    //       reached the band laid out again to end left of it, their last
    //       line ending beside it;
    //    each as long as some of the day's own titles still show text where
    //    the whole cell shows some;
    // 2. else instead of the titles that leave it no room, as in a and c,
    //    or with none of the titles from the first that reached the band:
    //    the sign is the only word of the events that do not show, a title
    //    cut to its first letters is not;
    // 3. else, where the bars held over from the days before leave no room
    //    either, a mark over them: a day is never without its sign (the
    //    cells make room for a mark beside their numbers).
    void placeSign()
    {
        const Progress whole = m_progress;
        if (leftOut(whole) == 0 && !whole.placements.isEmpty()) {
            m_sign = {OverflowSign::Kind::CutTitle, whole.placements.last().covers.first(), 0};
            return;
        }
        using enum OverflowSign::Kind;
        for (const OverflowSign::Kind kind : {Badge, Count, Mark})
            for (const QSizeF &size : overflowSignSizes(kind, int(eventCount())))
                if (const std::optional<Arrangement> arranged = arrangedWithSign(whole, kind, size)) {
                    m_progress = arranged->progress;
                    m_sign = arranged->sign;
                    return;
                }
        m_progress = whole;
        const QList<QSizeF> marks = overflowSignSizes(Mark, 0);
        m_sign = signIn(whole, signRoom(Mark, marks.last()), SignSide::Middle, Covering::NumberOnly);
    }

    // Records the events placed, as they were placed, and answers them for
    // drawing; with the badge when the day overflowed.
    PlacedDay show()
    {
        PlacedDay shown{m_date, m_cell, m_progress.overflowed, m_sign, {}};
        for (const Placement &placed : std::as_const(m_progress.placements)) {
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
    // Where a framed event may go beside the day numbers in its way.
    enum class NumberSide {
        Beside,
        AboveOrBelow,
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
        // What its frame, its event rectangle (the frame, raised for an
        // unframed event) and its band across the room cover.
        QList<QRectF> covers;
        // The lowest its layout went, title or frame.
        qreal bottom = 0;
        // Whether its title shows any of its text, not an ellipsis alone.
        bool showsText = false;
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

    // Where the events' rooms end, to keep the badge's place clear.
    struct RoomLimit
    {
        qreal bottom = std::numeric_limits<qreal>::infinity();
        qreal right = std::numeric_limits<qreal>::infinity();
    };

    enum class SignSide {
        Middle,
        Right,
    };

    // How far the layout of the day's events has come.
    struct Progress
    {
        qreal nextY;
        // The day number and every event placed, with the room each keeps.
        Region used;
        QList<QRectF> eventRects{};
        QList<Placement> placements{};
        bool overflowed = false;
        // The next of the day's events to place, all-day ones first.
        qsizetype step = 0;
        // Where the first event that reached the badge's band was placed.
        std::optional<Resumption> badgeReached{};
        RoomLimit roomLimit{};
    };

    void placeAllDayEvent(Event &event)
    {
        if (m_placed.contains(&event))
            return;
        if (event.moreThanOneDay())
            placeBar(event);
        else
            place(event, m_cell, m_date, Flow::AroundWholeWidths, m_numbers, NumberSide::Beside);
    }

    // Whether the event placed since `before` ended the day or went as low
    // as the badge's band, where the badge could change its layout.
    bool reachedBadge(const Resumption &before) const
    {
        const Progress &now = m_progress;
        return now.overflowed || (now.placements.size() > before.placements && now.placements.last().bottom > m_badgeTop);
    }

    // The day laid out with a sign of `kind` and `size`, as placeSign says,
    // or none where the cell has no room for it.
    struct Arrangement
    {
        Progress progress;
        OverflowSign sign;
    };
    std::optional<Arrangement> arrangedWithSign(const Progress &whole, OverflowSign::Kind kind, const QSizeF &size)
    {
        const auto showsText = [](const Progress &laidOut) {
            return std::any_of(laidOut.placements.cbegin(), laidOut.placements.cend(),
                               [](const Placement &placed) { return placed.showsText; });
        };
        const auto keepsTitles = [&](const Arrangement &arranged) {
            return !arranged.sign.isNull() && (showsText(arranged.progress) || !showsText(whole));
        };
        const SignRoom room = signRoom(kind, size);
        const auto arranged = [&](const Progress &laidOut, SignSide side) {
            return Arrangement{laidOut, signIn(laidOut, room, side)};
        };
        const Arrangement band = arranged(laidOutAgain(whole, {.bottom = room.standard.top()}), SignSide::Middle);
        if (keepsTitles(band))
            return band;
        if (const Arrangement around = arranged(whole, SignSide::Middle); !around.sign.isNull())
            return around;
        const Arrangement corner =
            arranged(laidOutAgain(whole, {.right = room.standard.left()}), SignSide::Right);
        if (keepsTitles(corner))
            return corner;
        for (const Arrangement &signFirst : {band, corner})
            if (!signFirst.sign.isNull())
                return signFirst;
        Progress untitled = whole;
        resumeFromBadge(untitled, {});
        untitled.overflowed = true;
        if (const Arrangement alone = arranged(untitled, SignSide::Middle); !alone.sign.isNull())
            return alone;
        return std::nullopt;
    }

    // `from` as it was when its first event that reached the badge's band
    // was placed, its later events to be placed in rooms that end where
    // `limit` says.
    static void resumeFromBadge(Progress &from, const RoomLimit &limit)
    {
        const Resumption resumed = *from.badgeReached;
        from.step = resumed.step;
        from.nextY = resumed.nextY;
        from.used = resumed.used;
        from.eventRects.resize(resumed.eventRects);
        from.placements.resize(resumed.placements);
        from.overflowed = false;
        from.roomLimit = limit;
    }

    // `whole`'s events from the first that reached the badge's band laid
    // out again, in rooms that end where `limit` says (those before it stay).
    Progress laidOutAgain(const Progress &whole, const RoomLimit &limit)
    {
        m_progress = whole;
        resumeFromBadge(m_progress, limit);
        placeEvents();
        return std::exchange(m_progress, whole);
    }

    // What a sign of `kind` keeps clear of in `laidOut`: the day number
    // (a mark, about a digit's width beside it) and, unless told to cover
    // them, the bars held over and the events placed, without the gaps
    // titles keep below framed bars.
    enum class Covering {
        NumberAndEvents,
        NumberOnly,
    };
    Region covered(const Progress &laidOut, OverflowSign::Kind kind, Covering covering) const
    {
        const Region number = kind == OverflowSign::Kind::Mark ? keptClearByMark(m_numbers) : m_numbers;
        if (covering == Covering::NumberOnly)
            return number;
        QList<QRectF> events;
        for (const Placement &placed : laidOut.placements)
            events.append(placed.covers);
        return number.united(m_heldOver).united(Region::fromRects(events));
    }

    qsizetype eventCount() const { return m_events.allDayEvents.size() + m_events.timedEvents.size(); }
    // The events `laidOut` does not show at all.
    qsizetype leftOut(const Progress &laidOut) const
    {
        return eventCount() - m_placed.size() - laidOut.placements.size();
    }

    // Where a sign of one kind and size may go: the part of the cell it may
    // take and its standard place there, with the room it keeps around it.
    struct SignRoom
    {
        OverflowSign::Kind kind;
        QRectF area;
        QRectF standard;
    };
    SignRoom signRoom(OverflowSign::Kind kind, const QSizeF &size) const
    {
        // A mark may reach over the cell's frame line: in the smallest cells
        // there is no room for it inside.
        const QRectF area = kind == OverflowSign::Kind::Mark ? m_wholeCell : m_cell;
        return {kind, area, grownBy(overflowSignRect(kind, area, size), overflowSignClearance(kind))};
    }

    // Where a sign goes in the day `laidOut`: on the bottom band of its
    // area as near `side` as the day's number and events leave room, else
    // elsewhere (see signRoomIn); null where there is none, or where a count
    // would count nothing.
    OverflowSign signIn(const Progress &laidOut, const SignRoom &sign, SignSide side,
                        Covering covering = Covering::NumberAndEvents) const
    {
        const int hidden = int(leftOut(laidOut));
        if (sign.kind == OverflowSign::Kind::Count && hidden <= 0)
            return {};
        QRectF standard = sign.standard;
        if (side == SignSide::Right)
            standard.moveRight(sign.area.right());
        const QRectF rect = signRectIn(sign.kind, sign.area, covered(laidOut, sign.kind, covering), standard);
        if (rect.isNull())
            return {};
        return {sign.kind, rect, sign.kind == OverflowSign::Kind::Count ? hidden : 0};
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
        const Region numbers = m_layout.m_days.obstaclesFromDate(m_date, through);
        m_progress.used = m_progress.used.united(keptClearOfTitles(numbers));
        // Beside the first day's number the bar would still cross the next
        // days' numbers.
        place(event, room, through, Flow::AroundWholeWidths, numbers, NumberSide::AboveOrBelow);
    }

    // A title measured in one room, as it would be placed there.
    struct Measured
    {
        QRectF room;
        QRectF text;
        Region obstacles;
        QRectF frame;
        // The lowest its layout went, title or frame.
        qreal lowest = 0;
        bool showedText = false;
        bool ranOutOfRoom = false;
        qsizetype shownLength = 0;
    };

    // `numbers` are the day numbers of the days the event's room spans.
    void place(Event &event, QRectF room, const CalendarDate &through, Flow flow, const Region &numbers,
               NumberSide beside)
    {
        Progress &now = m_progress;
        const bool unframed = !event.isFramed();
        const qreal bottom = std::min(room.bottom(), now.roomLimit.bottom);
        // How much the badge's band takes off the bottom of the room.
        const qreal cutBy = std::max(room.bottom(), now.nextY) - std::max(bottom, now.nextY);
        room.setTop(now.nextY);
        room.setBottom(std::max(bottom, now.nextY));
        // A bar that goes on into the next days is not cut short.
        if (room.right() <= m_cell.right() + CellInset)
            room.setRight(std::max(std::min(room.right(), now.roomLimit.right), room.left()));
        // A frame keeps clear of the day numbers: of the rooms clear of
        // them, the first that shows as much of the title as the whole room,
        // else the whole room, where the frame leaves the numbers out
        // (CellGridEventFrames).
        Measured placed = measure(event, room, through, flow, cutBy);
        for (const QRectF &clear : unframed ? QList<QRectF>{} : roomsClearOfNumbers(room, numbers, beside))
            if (Measured measured = measure(event, clear, through, flow, cutBy);
                measured.showedText && measured.shownLength >= placed.shownLength) {
                placed = std::move(measured);
                break;
            }
        // A title that finds no room at all ends the day, as does one with
        // room for an ellipsis alone, which says less than the day's sign;
        // one cut short is shown as far as it goes (its frame cut at the
        // room's bottom), and ends the day after it.
        if (placed.frame == QRectF() || !placed.showedText) {
            now.overflowed = true;
            return;
        }
        // A title cut at a word too wide for the day says so with its
        // ellipsis, and the events after it go on below.
        now.overflowed = placed.ranOutOfRoom;
        const QRectF &frame = placed.frame;
        const QRectF eventRect = unframed ? frame.translated(0, -UnframedEventRise) : frame;
        now.nextY = unframed ? frame.bottom() - UnframedEventRise : frame.bottom() + FramedEventGap;
        const QRectF wholeDay(placed.room.x(), eventRect.y(), placed.room.width(), frame.height());
        now.used = now.used.united(Region(eventRect)).united(Region(wholeDay));
        now.eventRects.append(wholeDay);
        now.placements.append({&event, placed.room, placed.text, through, placed.obstacles, unframed,
                               {frame, eventRect, wholeDay}, placed.lowest, placed.showedText});
    }

    Measured measure(Event &event, const QRectF &room, const CalendarDate &through, Flow flow, qreal cutBy) const
    {
        const Progress &now = m_progress;
        const bool unframed = !event.isFramed();
        const QRectF text = unframed ? room
                                     : room.adjusted(FramedTextSideInset, FramedTextTopInset, -FramedTextSideInset,
                                                     -FramedTextTopInset);
        Region obstacles = flow == Flow::AroundWholeWidths ? extendedUsedSpace(now.used, room, now.eventRects, unframed)
                                                           : now.used;
        CalendarEventTitleDisplay &display = CalendarEventTitleDisplay::sharedCalendarEventTitleDisplay();
        FrameMeasure measured(m_layout.m_frames);
        const QRectF frame =
            display.measureTitleInCutDay(event, m_date, through, text, text.bottom() + cutBy, obstacles, &measured);
        return {room,
                text,
                std::move(obstacles),
                frame,
                std::max(frame.bottom(), measured.title().bottom()),
                display.showedText(),
                display.ranOutOfRoom(),
                display.shownLength()};
    }

    // The rooms in `room` whose frames keep clear of the day numbers
    // `numbers` cover (with the room titles keep beside them), in the order
    // they are tried: above them, below them (across the whole room, as a
    // day's events stand under its number), then beside them where `beside`
    // allows it, on the wider side. None where no number is in the way, the
    // room itself being clear.
    static QList<QRectF> roomsClearOfNumbers(const QRectF &room, const Region &numbers, NumberSide beside)
    {
        const QRectF number = keptClearOfTitles(numbers).boundsWithin(room);
        if (number.isNull())
            return {};
        QList<QRectF> rooms{room.adjusted(0, 0, 0, -(room.bottom() - number.top())),
                            room.adjusted(0, number.bottom() - room.top(), 0, 0)};
        if (beside == NumberSide::Beside) {
            const qreal left = number.left() - room.left();
            const qreal right = room.right() - number.right();
            rooms.append(left > right ? room.adjusted(0, 0, -(room.width() - left), 0)
                                      : room.adjusted(room.width() - right, 0, 0, 0));
        }
        QList<QRectF> useful;
        // Rooms too small for a frame's insets hold no title.
        for (const QRectF &clear : std::as_const(rooms))
            if (clear.width() > 2 * FramedTextSideInset && clear.height() > 2 * FramedTextTopInset)
                useful.append(clear);
        return useful;
    }

    CellGridEventLayout &m_layout;
    const CalendarDate m_date;
    const DayEvents &m_events;
    // The room the events take, inside the cell's frame line.
    const QRectF m_cell;
    const QRectF m_wholeCell;
    // The top of the badge's band, and of the room it keeps clear above it.
    const qreal m_badgeTop;
    Progress m_progress;
    // What the day number covers, and the bars held over.
    const Region m_numbers;
    Region m_heldOver;
    // The bars held over from the day before.
    QList<GridEventShape> m_shapes;
    QSet<const Event *> m_placed;
    // The sign of an overflowing day; null for none.
    OverflowSign m_sign;
};

Region CellGridEventLayout::keptClearOfTitles(const Region &numbers)
{
    QList<QRectF> kept = numbers.rects();
    for (QRectF &number : kept) {
        const qreal gap = number.height() * NumberGapPerHeight;
        number.adjust(-gap, 0, gap, 0);
    }
    return Region::fromRects(kept);
}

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
            drawOverflowSign(*painter, day.sign);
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
    Day day(*this, date, *shape, events);
    day.holdOver(priorDay);
    day.placeEvents();
    if (day.overflowed())
        day.placeSign();
    placed.append(day.show());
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
