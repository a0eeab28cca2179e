#include "GridPages.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/HolidayCategory.h"
#include "grids/CellGrid.h"
#include "grids/CellGridEventFrames.h"
#include "grids/CellGridEventLayout.h"
#include "grids/OverflowSign.h"
#include "grids/text/CalendarEventTitleDisplay.h"
#include "model/Calendar.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/text/PageResolution.h"
#include "support/RenderOutput.h"

#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

namespace {

// A month grid from the size of a note's neighbour to a page's.
const QSizeF GridSizes[] = {{300, 200}, {340, 230}, {380, 260}, {420, 290},
                            {480, 330}, {560, 400}, {640, 480}, {800, 600}};

CalendarDate dayOf(const CalendarDate &date)
{
    return CalendarDate(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth());
}

// The 2027 holidays of the lists the program ships: two countries' and the
// Christian feasts, as the holiday import reads them.
QList<EventLine> holidays2027()
{
    QList<EventLine> lines;
    for (const char *list : {"US Federal Holidays", "UK Bank Holidays", "Western Christian Feasts"}) {
        ExpansionBudget budget;
        const QList<ImportedEvent> read =
            HolidayCategory::readHolidays(QStringLiteral(":/holidays/en/%1.ics").arg(QLatin1String(list)),
                                          CalendarDate(2027, 1, 1), CalendarDate(2027, 12, 31, 23, 59), budget);
        EXPECT_FALSE(read.isEmpty()) << list;
        for (const ImportedEvent &holiday : read)
            lines.append({true, dayOf(holiday.start), dayOf(holiday.end), holiday.title, {}, 0});
    }
    return lines;
}

// A family's busy week in March 2027: timed and all-day events, short and
// long titles, a trip over three days.
QList<EventLine> heavyWeek()
{
    const auto at = [](int day, int hour, int minute, const char *title) {
        const CalendarDate start(2027, 3, day, hour, minute);
        return EventLine{false, start, start.dateByAddingSeconds(3600), QString::fromUtf8(title), {}, 0};
    };
    const auto allDay = [](int first, int last, const char *title) {
        return EventLine{true, CalendarDate(2027, 3, first), CalendarDate(2027, 3, last), QString::fromUtf8(title), {}, 0};
    };
    return {allDay(8, 8, "Bin day"), at(8, 8, 30, "Call the plumber about the boiler"),
            at(8, 9, 0, "Mia at the dentist"), at(8, 16, 0, "Football practice"), at(8, 18, 0, "Parents' evening"),
            allDay(9, 11, "School trip to the Lake District"), at(9, 17, 0, "Piano lesson"),
            at(9, 19, 30, "Book club: The Remains of the Day"), at(10, 7, 0, "Swimming"),
            at(10, 10, 0, "Dentist follow-up"), at(10, 11, 0, "Team meeting"), at(10, 12, 30, "Lunch with Sam"),
            at(10, 18, 0, "Yoga"), at(10, 19, 0, "Dinner at Ünal's – bring Käsekuchen"), allDay(11, 11, "Anniversary"),
            at(11, 6, 15, "Flight to Lisbon"), at(11, 14, 0, "Hotel check-in"),
            allDay(12, 12, "Mia's birthday party at the climbing centre"), at(12, 9, 0, "Pick up the cake"),
            at(12, 15, 0, "Grandma visits"), allDay(13, 13, "Car service"), at(13, 8, 0, "Parkrun"),
            at(13, 10, 0, "Haircut"), at(13, 12, 0, "Farmers' market"), at(13, 14, 0, "Birthday present for Leo"),
            at(13, 17, 0, "Leo's party"), at(13, 20, 0, "Film night"), allDay(14, 14, "Mothering Sunday"),
            at(14, 12, 0, "Lunch at the Old Bell"), at(14, 16, 0, "Call Aunt Ros")};
}

bool isTextInk(const QColor &color)
{
    return color.lightness() < 100;
}

bool isBadgeRed(const QColor &color)
{
    return color.red() > 180 && color.green() < 150 && color.blue() < 150;
}

int darkPixelsIn(const QImage &picture, const QRectF &box)
{
    const QRect pixels = box.toAlignedRect().intersected(picture.rect());
    int ink = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ink += isTextInk(picture.pixelColor(x, y)) && !isBadgeRed(picture.pixelColor(x, y)) ? 1 : 0;
    return ink;
}

// The band at the bottom of a cell that an overflowing day's badge keeps
// for itself, and its room inside the cell: 11 points, a point away from
// the cell's edge and a point around.
constexpr qreal BadgeBand = 13;

// Whether the cell has room for one line of the event's title, worked out
// from the cell alone: a stretch free of the day number, as tall as a line
// of the title's font (with a framed event's insets) and as wide as its
// first letter and an ellipsis with the text's insets, a point to spare
// each way; above the badge's band when `aboveBadge` says so.
bool cellHasRoomForALine(const GridDayShape &day, const Event &event, bool aboveBadge)
{
    const DisplayStyle *style = event.displayStyle();
    const QFontMetricsF metrics(style ? style->textFont() : QFont(), pageMeasuringDevice());
    const bool framed = event.isFramed();
    const qreal height = metrics.height() + (framed ? 8 : 0) + 2;
    const qreal width = metrics.horizontalAdvance(event.title().left(1) + QChar(0x2026)) + 8 + (framed ? 4 : 0) + 2;
    const QRectF cell = day.rect.adjusted(1, 1, -1, aboveBadge ? -1 - BadgeBand : -1);
    const Region free = Region(cell).subtracted(day.obstacles);
    for (qreal top = cell.top(); top + height <= cell.bottom(); top += 1)
        for (const QRectF &stretch : free.rectsSpanning(top, top + height))
            if (stretch.width() >= width)
                return true;
    return false;
}

struct Fault
{
    QString where;
    QString what;
};

// What the pages looked at held, so that the test is seen to try its cases.
struct Tally
{
    int firstTitlesWithRoom = 0;
    int badges = 0;
    int overflowingDays = 0;
};

// A day's sign in `room` (the sign and its clearance) lies in its cell and
// covers no title, frame or day number.
void expectRoomOfItsOwn(const GridDayShape &day, const QRectF &room, const QString &where, QList<Fault> &faults)
{
    if (!day.rect.contains(room))
        faults.append({where, QStringLiteral("sign outside its cell")});
    for (const GridEventShape &shape : day.eventShapes)
        if (shape.shape.bounds().intersects(room) || shape.wholeDayShape.bounds().intersects(room))
            faults.append({where, QStringLiteral("sign on \"%1\"").arg(shape.event->title())});
    if (!day.obstacles.intersected(Region(room)).isEmpty())
        faults.append({where, QStringLiteral("sign on the day number")});
}

// What a drawn page of the grid shows against what its cells have room for.
void lookAtPage(GridPages &pages, const QImage &page, QList<Fault> &faults, Tally &tally)
{
    CellGrid &grid = pages.grid();
    CellGridEventFrames frames(grid);
    const CellGridPlacedEvents placed = CellGridEventLayout(grid, grid.dayShapeCache(), frames).layOutDays();
    std::map<CalendarDate, const PlacedDay *> byDate;
    for (const PlacedDay &day : placed)
        byDate[day.date] = &day;
    for (const GridDayShape &day : grid.dayShapes().days()) {
        if (!grid.dateInInterval(day.date))
            continue;
        const QString where = day.date.descriptionDateOnly();
        const DayEvents events = pages.document().calendar()->eventsForDate(day.date);
        QList<const GridEventShape *> own;
        bool heldOver = false;
        for (const GridEventShape &shape : day.eventShapes) {
            heldOver = heldOver || shape.heldOver;
            if (!shape.heldOver)
                own.append(&shape);
        }
        // Every title placed in its cell is printed: some of its text, not
        // an ellipsis alone, as the layout's record has it and in pixels.
        for (const GridEventShape *shape : own)
            if (darkPixelsIn(page, shape->shape.bounds()) < 3)
                faults.append({where, QStringLiteral("\"%1\" placed but not printed").arg(shape->event->title())});
        const auto found = byDate.find(day.date);
        if (found != byDate.end()) {
            CalendarEventTitleDisplay &display = CalendarEventTitleDisplay::sharedCalendarEventTitleDisplay();
            for (const PlacedEventTitle &title : found->second->titles) {
                display.calcTitleOfEvent(*title.event, day.date, title.through, title.text, title.obstacles, &frames,
                                         nullptr, nullptr);
                if (!display.showedText())
                    faults.append({where, QStringLiteral("\"%1\" shows no text").arg(title.event->title())});
            }
        }
        // The day's first title is printed wherever its cell has room for a
        // line of it, above the badge's band when the day has more: no badge
        // stands alone where a line would have fitted beside it.
        Event *first = !events.allDayEvents.isEmpty() ? events.allDayEvents.first()
                     : !events.timedEvents.isEmpty() ? events.timedEvents.first()
                                                     : nullptr;
        const bool overflowed = found != byDate.end() && found->second->overflowed;
        if (first && !heldOver && cellHasRoomForALine(day, *first, overflowed)) {
            ++tally.firstTitlesWithRoom;
            if (own.isEmpty() || own.first()->event != first)
                faults.append({where, QStringLiteral("\"%1\" has room for a line but is not shown").arg(first->title())});
        }
        // The badge covers no title, no frame and not the day number, and
        // nothing is drawn around it.
        if (found == byDate.end() || !found->second->overflowed)
            continue;
        ++tally.overflowingDays;
        if (!found->second->sign.isDrawn())
            continue;
        const QRectF badge = found->second->sign.rect;
        ++tally.badges;
        const QRectF room = badge.adjusted(-1, -1, 1, 1);
        expectRoomOfItsOwn(day, room, where, faults);
        if (!isBadgeRed(page.pixelColor(badge.center().toPoint() + QPoint(2, 2))))
            faults.append({where, QStringLiteral("badge not drawn")});
        if (darkPixelsIn(page, room) > 0)
            faults.append({where, QStringLiteral("text by the badge")});
    }
}

// The page shown, three pixels a point, for a person to look at.
QImage largePicture(GridPages &pages)
{
    constexpr int Scale = 3;
    QImage picture((pages.pageSize() * Scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(Scale, Scale);
    pages.drawPage(painter, ElementDrawingCache::Output::Vector);
    return picture;
}

} // namespace

// Month grids of every size from a note's neighbour to a page, with the
// 2027 holidays and with a busy week: every title the cell has room for is
// printed as far as it fits (in the layout's record and in pixels), and the
// badge of a day that holds more covers no title, frame or day number.
TEST(EventsAtEveryCellSize, EveryTitleACellHasRoomForIsPrintedAndNoBadgeCoversOne)
{
    const struct
    {
        const char *name;
        QList<EventLine> events;
        CalendarDate first;
        int months;
    } sets[] = {
        {"holidays", holidays2027(), CalendarDate(2027, 1, 1), 12},
        {"busy week", heavyWeek(), CalendarDate(2027, 3, 1), 1},
    };
    Tally tally;
    for (const auto &set : sets) {
        for (const QSizeF &size : GridSizes) {
            const QString name = QStringLiteral("%1 %2x%3").arg(QLatin1String(set.name)).arg(size.width()).arg(size.height());
            SCOPED_TRACE(name.toStdString());
            GridPages pages({set.first, set.months, size, std::nullopt});
            pages.addEvents(set.events);
            EventLoopTurn::finish();
            QList<Fault> faults;
            for (int page = 0; page < pages.pageCount(); ++page) {
                const QImage picture = pages.pagePicture(page);
                const qsizetype before = faults.size();
                lookAtPage(pages, picture, faults, tally);
                if (faults.size() > before || pages.pageCount() == 1 || page == 4 || page == 0)
                    keepRendering(largePicture(pages), QStringLiteral("EventsAtEveryCellSize %1 page %2").arg(name).arg(page + 1));
            }
            for (const Fault &fault : std::as_const(faults))
                ADD_FAILURE() << fault.where.toStdString() << ": " << fault.what.toStdString();
        }
    }
    EXPECT_GT(tally.firstTitlesWithRoom, 100);
    EXPECT_GT(tally.overflowingDays, 20);
    EXPECT_GT(tally.badges, 10);
}

namespace {

// A week of days that hold more than small cells do, from `first` on: an
// all-day event before three timed ones; a busy day of twelve; one long
// title; a trip over three days with a lesson on its second; two all-day
// events and a long timed one.
QList<EventLine> crowdedWeek(const CalendarDate &first)
{
    const auto day = [&](int offset) { return first.dateByAddingDays(offset); };
    const auto at = [&](int offset, int hour, int minute, const QString &title) {
        const CalendarDate start = day(offset).dateByAddingSeconds((hour * 60 + minute) * 60);
        return EventLine{false, start, start.dateByAddingSeconds(1800), title, {}, 0};
    };
    const auto allDay = [&](int from, int through, const char *title) {
        return EventLine{true, day(from), day(through), QString::fromUtf8(title), {}, 0};
    };
    QList<EventLine> lines{allDay(0, 0, "Yoga"), at(0, 9, 0, QStringLiteral("Standup")),
                           at(0, 11, 0, QStringLiteral("Review")), at(0, 14, 0, QStringLiteral("Dentist"))};
    for (int each = 0; each < 12; ++each)
        lines.append(at(1, 8, each * 30, QStringLiteral("Interview %1").arg(each + 1)));
    lines << allDay(2, 2, "Mia's birthday party at the climbing centre with the whole class")
          << allDay(3, 5, "School trip to the Lake District") << at(4, 17, 0, QStringLiteral("Piano lesson"))
          << allDay(6, 6, "Bin day") << allDay(6, 6, "Car service")
          << at(6, 19, 30, QStringLiteral("Book club: The Remains of the Day"));
    return lines;
}

bool isSignRed(QRgb pixel)
{
    return qRed(pixel) > 170 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

int signRedPixelsIn(const QImage &picture, const QRect &pixels)
{
    int red = 0;
    const QRect within = pixels.intersected(picture.rect());
    const int left = within.left();
    const int right = within.right();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        red += int(std::count_if(line + left, line + right + 1, isSignRed));
    }
    return red;
}

int inkPixelsIn(const QImage &picture, const QRect &pixels)
{
    int ink = 0;
    const QRect within = pixels.intersected(picture.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            ink += qGray(picture.pixel(x, y)) < 110 && !isSignRed(picture.pixel(x, y)) ? 1 : 0;
    return ink;
}

// Whether a square of `side` points fits in the cell (`inset` in from its
// edges) `clearance` away from the day number: room for a sign of that size.
struct SquareRoom
{
    qreal side;
    qreal inset;
    qreal clearance;
};
constexpr SquareRoom BadgeRoom{11, 1, 1};

bool cellHasRoomFor(const GridDayShape &day, const SquareRoom &square)
{
    const QRectF cell = day.rect.adjusted(square.inset, square.inset, -square.inset, -square.inset);
    const Region free = Region(cell).subtracted(day.obstacles);
    const qreal room = square.side + 2 * square.clearance;
    for (qreal top = cell.top(); top + room <= cell.bottom() + 0.01; top += 0.5)
        for (const QRectF &stretch : free.rectsSpanning(top, top + room))
            if (stretch.width() >= room)
                return true;
    return false;
}

// What the days drawn showed, so that the test is seen to try its cases.
struct SignTally
{
    int wholeDays = 0;
    int cutTitles = 0;
    int badges = 0;
    int counts = 0;
    int marks = 0;
    int lonelyBadges = 0;
};

// Whether each drawn day of the page shows every event whole, its last one
// cut with its title, or the rest counted by a sign drawn over the day, as
// the layout's record says and in the pixels `printed` at `scale`; the
// days of the page's interval drawn.
int lookAtSigns(GridPages &pages, const QImage &printed, qreal scale, QList<Fault> &faults, SignTally &tally)
{
    int drawnDays = 0;
    CellGrid &grid = pages.grid();
    std::map<CalendarDate, const PlacedDay *> byDate;
    for (const PlacedDay &day : grid.placedEvents())
        byDate[day.date] = &day;
    const auto pixelsOf = [&](const QRectF &points) {
        return QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect();
    };
    for (const GridDayShape &day : grid.dayShapes().days()) {
        if (!grid.dateInInterval(day.date) || day.rect.isEmpty())
            continue;
        ++drawnDays;
        const QString where = day.date.descriptionDateOnly();
        const auto found = byDate.find(day.date);
        if (found == byDate.end()) {
            faults.append({where, QStringLiteral("drawn without a layout of its events")});
            continue;
        }
        const PlacedDay &placed = *found->second;
        const DayEvents events = pages.document().calendar()->eventsForDate(day.date);
        const qsizetype count = events.allDayEvents.size() + events.timedEvents.size();
        const qsizetype shown = day.eventShapes.size();
        if (placed.overflowed != grid.displayRecord().didDrawingOverflowForDate(day.date))
            faults.append({where, QStringLiteral("layout and drawing record disagree on the overflow")});
        // Every title the record places is printed.
        for (const GridEventShape &shape : day.eventShapes)
            if (!shape.heldOver && inkPixelsIn(printed, pixelsOf(shape.shape.bounds())) < 3)
                faults.append({where, QStringLiteral("\"%1\" placed but not printed").arg(shape.event->title())});
        const int red = signRedPixelsIn(printed, pixelsOf(day.rect));
        const OverflowSign &sign = placed.sign;
        if (!placed.overflowed || sign.kind == OverflowSign::Kind::CutTitle) {
            if (shown != count)
                faults.append({where, QStringLiteral("%1 of %2 events shown, not counted").arg(shown).arg(count)});
            if (red > 0)
                faults.append({where, QStringLiteral("a sign drawn on a day that needs none")});
            if (!placed.overflowed) {
                ++tally.wholeDays;
                continue;
            }
            // Cut with its title: the last title shows text and its ellipsis.
            ++tally.cutTitles;
            const PlacedEventTitle &last = placed.titles.last();
            CellGridEventFrames frames(grid);
            CalendarEventTitleDisplay &display = CalendarEventTitleDisplay::sharedCalendarEventTitleDisplay();
            display.calcTitleOfEvent(*last.event, day.date, last.through, last.text, last.obstacles, &frames, nullptr,
                                     nullptr);
            if (!display.showedText() || display.heldAllText())
                faults.append({where, QStringLiteral("\"%1\" is the sign but not cut with text").arg(last.event->title())});
            continue;
        }
        if (sign.isNull()) {
            faults.append({where, QStringLiteral("no sign of %1 events left out").arg(count - shown)});
            continue;
        }
        if (shown >= count)
            faults.append({where, QStringLiteral("a sign drawn where every event shows")});
        const bool heldOver = std::any_of(day.eventShapes.cbegin(), day.eventShapes.cend(),
                                          [](const GridEventShape &shape) { return shape.heldOver; });
        // The badge wherever the cell has room for it, above all else.
        if (sign.kind != OverflowSign::Kind::Badge && !heldOver && cellHasRoomFor(day, BadgeRoom))
            faults.append({where, QStringLiteral("a smaller sign where the badge has room")});
        switch (sign.kind) {
        case OverflowSign::Kind::Badge:
            ++tally.badges;
            tally.lonelyBadges += shown == 0 ? 1 : 0;
            break;
        case OverflowSign::Kind::Count:
            ++tally.counts;
            if (sign.count != count - shown)
                faults.append({where, QStringLiteral("counts %1 of %2 left out").arg(sign.count).arg(count - shown)});
            break;
        case OverflowSign::Kind::Mark:
            ++tally.marks;
            // Never read as a full stop after the number.
            if (!keptClearByMark(day.obstacles).intersected(Region(sign.rect)).isEmpty())
                faults.append({where, QStringLiteral("mark beside the day number")});
            break;
        case OverflowSign::Kind::CutTitle:
            break;
        }
        // Drawn where the record has it, in the cell, on nothing else.
        const qreal clearance = overflowSignClearance(sign.kind);
        const QRectF room = sign.rect.adjusted(-clearance, -clearance, clearance, clearance);
        if (!day.rect.adjusted(-clearance, -clearance, clearance, clearance).contains(room))
            faults.append({where, QStringLiteral("sign outside its cell")});
        for (const GridEventShape &shape : day.eventShapes)
            if (!shape.heldOver && shape.shape.bounds().intersects(room))
                faults.append({where, QStringLiteral("sign on \"%1\"").arg(shape.event->title())});
        if (!day.obstacles.intersected(Region(room)).isEmpty())
            faults.append({where, QStringLiteral("sign on the day number")});
        const QRect signPixels = pixelsOf(sign.rect);
        if (signRedPixelsIn(printed, signPixels) < signPixels.width() * signPixels.height() / 4)
            faults.append({where, QStringLiteral("sign not drawn")});
    }
    return drawnDays;
}

// The widths the sweep takes from `smallest` to `largest`: each about an
// eighth wider than the one before, so the small cells, where the signs
// change from one kind to another within a few points, are met every few
// points, and the large ones, which all show the badge, a few times.
QList<qreal> sweptWidths(qreal smallest, qreal largest)
{
    QList<qreal> widths;
    for (qreal width = smallest; width < largest; width = std::round(width * 1.125))
        widths.append(width);
    widths.append(largest);
    return widths;
}

} // namespace

// Month (5- and 6-week), week and day grids from 150 to 800 points wide, each
// wide (half as high as wide), in the page's shape, square and tall (1.4 and
// twice as high as wide), with busy days, all-day and timed events on one
// day, a single long title and bars over several days: every day of a page
// is drawn, whatever room its title needs, and shows
// its events whole, its last one cut with its title, or a sign of those that
// do not show (the badge wherever the cell has room for it, else a count or
// a mark, never read as a full stop after the number), at the place the
// layout's record says and nowhere else.
TEST(EventsAtEveryCellSize, EveryDaysEventsAreDrawnWholeCutWithTheirTitleOrCounted)
{
    const struct
    {
        const char *name;
        GridPages::Kind kind;
        CalendarDate first;
        int pages;
        int daysPerPage;
        CalendarDate crowdedFrom;
    } grids[] = {
        {"5-week month", GridPages::Kind::Month, CalendarDate(2027, 3, 1), 1, 31, CalendarDate(2027, 3, 5)},
        {"6-week month", GridPages::Kind::Month, CalendarDate(2027, 5, 1), 1, 31, CalendarDate(2027, 5, 5)},
        {"week", GridPages::Kind::Week, CalendarDate(2027, 3, 5), 1, 7, CalendarDate(2027, 3, 5)},
        {"day", GridPages::Kind::Day, CalendarDate(2027, 3, 5), 3, 1, CalendarDate(2027, 3, 5)},
    };
    constexpr qreal HeightsPerWidth[] = {0.5, 0.7, 1.0, 1.4, 2.0};
    SignTally tally;
    for (const auto &kind : grids) {
        for (const qreal heightPerWidth : HeightsPerWidth) {
            for (const qreal width : sweptWidths(150, 800)) {
                const QSizeF size(width, std::round(width * heightPerWidth));
                const QString name =
                    QStringLiteral("%1 %2x%3").arg(QLatin1String(kind.name)).arg(size.width()).arg(size.height());
                SCOPED_TRACE(name.toStdString());
                GridPages pages({kind.first, kind.pages, size, std::nullopt, kind.kind});
                pages.addEvents(crowdedWeek(kind.crowdedFrom));
                EventLoopTurn::finish();
                // Pixels enough for a mark of a couple of points.
                const qreal scale = width < 300 ? 4 : 2;
                QList<Fault> faults;
                for (int page = 0; page < pages.pageCount(); ++page) {
                    const QImage printed = pages.printedPicture(page, scale);
                    const qsizetype before = faults.size();
                    if (lookAtSigns(pages, printed, scale, faults, tally) != kind.daysPerPage)
                        faults.append({QStringLiteral("page %1").arg(page + 1), QStringLiteral("days left undrawn")});
                    if (faults.size() > before)
                        keepRendering(printed, QStringLiteral("EveryDayCounted %1 page %2").arg(name).arg(page + 1));
                }
                for (const Fault &fault : std::as_const(faults))
                    ADD_FAILURE() << fault.where.toStdString() << ": " << fault.what.toStdString();
            }
        }
    }
    std::cout << tally.wholeDays << " whole, " << tally.cutTitles << " cut with their titles, " << tally.badges
              << " badges (" << tally.lonelyBadges << " alone), " << tally.counts << " counts, " << tally.marks
              << " marks\n";
    EXPECT_GT(tally.cutTitles, 20);
    EXPECT_GT(tally.badges, 100);
    EXPECT_GT(tally.lonelyBadges, 10);
    EXPECT_GT(tally.counts, 5);
    EXPECT_GT(tally.marks, 20);
}
