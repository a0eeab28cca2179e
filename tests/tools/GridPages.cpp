/*
 * Builds a calendar document whose layout carries one grid stretched over the page, then turns its
 * pages into pictures, a PDF or a text dump. The constructor settles the first day before anything
 * is counted from it, then makes the document, the layout's interval and size, and the grid.
 * Output takes two steps in order: showPage() moves the layout to the page, and drawPage() paints
 * whichever page is then shown. The picture and PDF methods do both, holding an output state on
 * the layout while they paint. The dump reads what the grid holds from its last drawing, so a page
 * has to be drawn first.
 */
#include "GridPages.h"

#include "ToolDocuments.h"

#include "document/CalendarLayout.h"
#include "document/OutputPageScope.h"
#include "document/printing/LayoutPageDrawing.h"
#include "grids/CellGrid.h"
#include "grids/GridConstants.h"
#include "grids/GridWeekDay.h"
#include "grids/OverflowSign.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/text/PageResolution.h"

#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

// Sets one of the layout's output states for the length of a scope.
class [[nodiscard]] OutputState
{
public:
    using Setter = void (CalendarLayout::*)(bool);
    // The setter is a member pointer, so one class serves both the image export and the printing
    // state. The layout must outlive this object.
    OutputState(CalendarLayout &layout, Setter setter)
        : m_layout(layout)
        , m_setter(setter)
    {
        (m_layout.*m_setter)(true);
    }
    // Sets the state to false, not to what it was before, so scopes for the same setter must not
    // nest. It also runs on an early return, as when writePdf() cannot begin.
    ~OutputState() { (m_layout.*m_setter)(false); }
    Q_DISABLE_COPY_MOVE(OutputState)

private:
    CalendarLayout &m_layout;
    Setter m_setter;
};

constexpr int DaysPerWeek = 7;
// A weekly page runs from Sunday: the day a week shown from any day lies in
// is three days on from it (see WeekGrid).
constexpr int DayInsideWeekPage = 3;

int layoutInterval(GridPages::Kind kind)
{
    switch (kind) {
    case GridPages::Kind::Week:
        return CalendarLayout::Weekly;
    case GridPages::Kind::Day:
        return CalendarLayout::Daily;
    default:
        return CalendarLayout::Monthly;
    }
}

// A week grid shows the first day first unless told another start day.
std::optional<int> gridWeekStart(const GridPages::Setup &setup)
{
    // A week from a Wednesday with no start day given yields 3, counting from 0 for Sunday. A
    // month or day grid without one yields nothing, and makeGrid() then leaves the grid's own
    // start day alone.
    if (setup.kind == GridPages::Kind::Week && !setup.weekStart)
        return setup.first.dayOfWeek();
    return setup.weekStart;
}

} // namespace

GridPages::GridPages(const Setup &setup)
    : m_setup(setup)
{
    // lastDay() and dayOnPage() step by months from this date, so it has to be a day that exists
    // in each month; the 1st does, a 31st does not.
    if (m_setup.kind == Kind::Month)
        m_setup.first = m_setup.first.firstDayOfMonth();
    m_setup.first = m_setup.first.beginningOfDay();
    Calendar *calendar = ToolDocuments::makeCalendar(m_document, m_setup.first, lastDay());
    // The calls below rely on the new calendar's current layout being a CalendarLayout.
    m_layout = dynamic_cast<CalendarLayout *>(calendar->currentLayout());
    // Lives to the end of the constructor, so the changes below, makeGrid() included, fall within
    // its scope.
    const UndoRegistrationPause noUndo(m_document.managedObjectContext());
    if (m_setup.weekStart)
        calendar->setWeekStartDay(*m_setup.weekStart);
    m_layout->setLayoutInterval(layoutInterval(m_setup.kind));
    m_layout->setWidth(m_setup.pageSize.width());
    m_layout->setHeight(m_setup.pageSize.height());
    makeGrid();
    EventLoopTurn::finish();
}

GridPages::~GridPages()
{
    // Members are destroyed only after this body, so the page scope is ended by hand: finish()
    // then runs after the user's page is back and while the document still exists.
    m_shownPage.reset();
    EventLoopTurn::finish();
}

// Counts the last page in, hence the minus 1: two weeks from the 1st end 13 days on, on the 14th.
// Three months from 1 January step to 1 March and end on 31 March.
CalendarDate GridPages::lastDay() const
{
    switch (m_setup.kind) {
    case Kind::Week:
        return m_setup.first.dateByAddingDays(DaysPerWeek * m_setup.pages - 1);
    case Kind::Day:
        return m_setup.first.dateByAddingDays(m_setup.pages - 1);
    default:
        return m_setup.first.dateByAddingMonths(m_setup.pages - 1).lastDayOfMonth();
    }
}

CalendarDate GridPages::dayOnPage(int page) const
{
    switch (m_setup.kind) {
    case Kind::Week:
        // The fourth of the seven days decides which Sunday-based page is meant. A week from
        // Wednesday gives Saturday, in the same Sunday week; one from Thursday gives Sunday, in
        // the next, where four of its seven days lie.
        return m_setup.first.dateByAddingDays(DaysPerWeek * page + DayInsideWeekPage);
    case Kind::Day:
        return m_setup.first.dateByAddingDays(page);
    default:
        return m_setup.first.dateByAddingMonths(page);
    }
}

void GridPages::makeGrid()
{
    // As the element commands make one, then stretched over the whole page.
    const QString entity = m_setup.kind == Kind::Week  ? WeekGridEntity
                           : m_setup.kind == Kind::Day ? DayGridEntity
                                                       : MonthGridEntity;
    m_grid = m_document.managedObjectContext()->insertNewObject<CellGrid>(entity);
    // One grid on all pages serves the whole run, so turning a page makes no new element.
    m_layout->addDisplayItemsObject(m_grid, CalendarLayout::PageScope::AllPages);
    m_grid->setupAfterInsert();
    m_grid->setupAppearanceAfterInsert();
    // Position and size come after both setup calls, so that nothing those set replaces the frame
    // that fills the page.
    m_grid->setX(0);
    m_grid->setY(0);
    m_grid->setWidth(float(m_setup.pageSize.width()));
    m_grid->setHeight(float(m_setup.pageSize.height()));
    if (const std::optional<int> start = gridWeekStart(m_setup))
        for (GridWeekDay *day : m_grid->internal_days())
            if (day->dayOfWeek() == *start)
                day->setStarts(true);
}

QList<CalendarEvent *> GridPages::addEvents(const QList<EventLine> &lines)
{
    return ToolDocuments::addEventLines(m_document, lines);
}

void GridPages::showPage(int page)
{
    // Made at the first showing and kept until destruction, so all pages shown share one scope.
    if (!m_shownPage)
        m_shownPage = std::make_unique<OutputPageScope>(*m_layout);
    // The layout has page numbers of its own, so `page` is turned into a day and the layout asked
    // for the page holding it.
    m_shownPage->showPage(m_layout->pageNumberOfIntervalWithDate(dayOnPage(page)));
    EventLoopTurn::finish();
}

void GridPages::drawPage(QPainter &painter, ElementDrawingCache::Output output)
{
    drawLayoutPage(*m_layout, painter, QRectF(QPointF(0, 0), m_setup.pageSize), output);
}

QImage GridPages::pagePicture(int page)
{
    showPage(page);
    // Rounded up so that a fractional size loses no edge: 595.2 by 841.8 points gives 596 by 842
    // pixels.
    const QSize pixels(int(std::ceil(m_setup.pageSize.width())), int(std::ceil(m_setup.pageSize.height())));
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    setPageResolution(picture);
    // A new QImage has undefined pixels, so it must be filled before anything is drawn over it.
    picture.fill(Qt::white);
    const OutputState exporting(*m_layout, &CalendarLayout::setExportingCalendarToImage);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPage(painter, ElementDrawingCache::Output::Display);
    return picture;
}

QImage GridPages::printedPicture(int page, qreal pixelsPerPoint)
{
    showPage(page);
    QImage picture((m_setup.pageSize * pixelsPerPoint).toSize(), QImage::Format_ARGB32_Premultiplied);
    setPageResolution(picture);
    picture.fill(Qt::white);
    const OutputState printing(*m_layout, &CalendarLayout::setCalendarPrinting);
    const auto fullResolution = CalendarImage::forcingHighRezDrawing();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing stays in points and the scale enlarges it: at 2 pixels a point, (100, 50) lands on
    // pixel (200, 100).
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    drawPage(painter, ElementDrawingCache::Output::Vector);
    return picture;
}

bool GridPages::writePdf(QIODevice &device, const std::function<void(int)> &pageDrawn)
{
    QPdfWriter writer(&device);
    // One unit of the PDF's drawing is one point.
    writer.setResolution(PagePointsPerInch);
    // ExactMatch keeps a size that is merely close to a standard one from being taken for it. Size
    // and margins are set before the painter begins, so they hold for the first page too.
    writer.setPageSize(QPageSize(m_setup.pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const OutputState printing(*m_layout, &CalendarLayout::setCalendarPrinting);
    const auto fullResolution = CalendarImage::forcingHighRezDrawing();
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // Pictures keep every pixel, not a JPEG's approximation of them.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering);
    for (int page = 0; page < pageCount(); ++page) {
        // begin() has already opened the first page; a new page here for page 0 would leave a
        // blank one in front.
        if (page > 0)
            writer.newPage();
        showPage(page);
        drawPage(painter, ElementDrawingCache::Output::Vector);
        // The page is still the one shown, so the callback can call dumpOfShownPage(). The PDF
        // itself is complete only after end() below.
        if (pageDrawn)
            pageDrawn(page);
    }
    return painter.end();
}

QString GridPages::dumpOfShownPage()
{
    CellGrid &grid = *m_grid;
    // From 20310405 a month keeps 203104 and becomes 2031-04. The other kinds insert at 6 before
    // 4, since the first insertion then leaves position 4 where it was: 2031-04-05.
    const QString shown = m_setup.kind == Kind::Month
        ? grid.gridDate().descriptionDateOnly().left(6).insert(4, u'-')
        : grid.gridDrawingStartDate().descriptionDateOnly().insert(6, u'-').insert(4, u'-');
    QStringList lines{QStringLiteral("page %1").arg(shown)};
    const QList<GridDayShape> &days = grid.dayShapes().days();
    // At least 1, because a step of 0 would keep the row loop below from ever advancing.
    const int columns = std::max(grid.geometry().columnCount(), 1);
    for (qsizetype row = 0; row < days.size(); row += columns) {
        QStringList dates;
        for (qsizetype index = row; index < std::min(row + columns, days.size()); ++index)
            dates.append(days.at(index).date.descriptionDateOnly());
        lines.append(dates.join(u' '));
    }
    Calendar *calendar = m_document.calendar();
    QHash<CalendarDate, OverflowSign> signs;
    for (const PlacedDay &placed : grid.placedEvents())
        if (placed.overflowed)
            signs.insert(placed.date, placed.sign);
    for (const GridDayShape &day : days) {
        const auto sign = signs.constFind(day.date);
        // A day that overflowed without room for a single title still gets its line.
        if (day.eventShapes.isEmpty() && sign == signs.cend())
            continue;
        QStringList fields{day.date.descriptionDateOnly()};
        for (const GridEventShape &shape : day.eventShapes)
            fields.append(shape.event->title());
        const DayEvents events = calendar->eventsForDate(day.date);
        // `fields` holds the date besides the titles, hence the minus 1. With 2 all-day and 3
        // timed events and two titles drawn, 5 - (3 - 1) gives "+3".
        const qsizetype leftOut = events.allDayEvents.size() + events.timedEvents.size() - (fields.size() - 1);
        if (leftOut > 0)
            fields.append(QStringLiteral("+%1").arg(leftOut));
        if (sign != signs.cend())
            fields.append(QStringLiteral("[%1]").arg(sign->isNull() ? QStringLiteral("none") : overflowSignName(sign->kind)));
        lines.append(fields.join(u'\t'));
    }
    return lines.join(u'\n');
}
