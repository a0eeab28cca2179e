#include "LayoutFixture.h"

#include "document/DocumentConstants.h"
#include "grids/DayLayout.h"
#include "grids/DisplayStylePasteboard.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "platform/archive/Archive.h"
#include "support/LogCapture.h"
#include "support/OneUndoStep.h"
#include "support/StoredValues.h"
#include "support/TestDates.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

namespace {

// A grid on the current page of a document, and what the grid selects.
struct GridOnPage
{
    explicit GridOnPage(CalendarDocument &document)
        : document(document)
        , grid(document.managedObjectContext()->insertNewObject<Grid>(GridEntity))
    {
        auto *layout = dynamic_cast<CalendarLayout *>(document.calendar()->currentLayout());
        layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::CurrentPage);
        grid->setupAfterInsert();
        grid->setX(0);
        grid->setY(0);
        grid->setWidth(300);
        grid->setHeight(200);
    }

    DayLayout *day(int date)
    {
        return grid->dayLayoutForDate(jan(date), WhenMissing::Create, WhenStyleless::LeaveStyleless);
    }

    DisplayStyle *ownLook(int date, const QColor &fill, bool locked = false)
    {
        DisplayStyle *style = grid->dayLayoutForDate(jan(date), WhenMissing::Create)->displayStyle();
        style->setFillColor(fill);
        style->setFrameThickness(3);
        style->setLocked(locked);
        return style;
    }

    void select(std::initializer_list<int> dates)
    {
        QSet<DayLayout *> layouts;
        for (int date : dates)
            layouts << day(date);
        grid->setSelectedDayLayouts(layouts);
    }

    // The own look of every day layout, by date.
    std::string looks() const
    {
        QList<DayLayout *> layouts = grid->dayLayouts().layouts(GridCellKind::InInterval);
        std::sort(layouts.begin(), layouts.end(),
                  [](const DayLayout *a, const DayLayout *b) { return a->dateString() < b->dateString(); });
        QStringList lines;
        for (const DayLayout *layout : layouts) {
            lines << layout->dateString() + QLatin1Char(':');
            if (const DisplayStyle *style = layout->displayStyle())
                lines << storedValueLines(*style, DisplayStyle::keys());
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    CalendarDocument &document;
    Grid *grid;
};

// A second document of the same months, for pasting across documents.
class OtherDocument
{
public:
    OtherDocument()
    {
        const ScopedClock clock(jan(10));
        document.makeNewCalendar();
        EventLoopTurn::finish();
        document.undoManager()->removeAllActions();
    }

    CalendarDocument document;
};

class GridClipboardTest : public LayoutTest
{
protected:
    GridClipboardTest()
        : here(document)
    {
        settle();
    }

    QStringList titlesOn(const CalendarDate &day) const
    {
        QStringList titles;
        for (ManagedObject *object : calendar->allEvents())
            if (const auto *event = dynamic_cast<Event *>(object); event && event->startDate().isEqualToIgnoringTime(day))
                titles << event->title();
        titles.sort();
        return titles;
    }

    static const QMimeData *clipboard() { return QApplication::clipboard()->mimeData(); }

    // As a pass of the grid's drawing leaves it: one cell, January's first
    // day, at the grid's top left, with `events` drawn in it. Every change
    // of the grid drops its cells until it is drawn again.
    void drawFirstDay(const QList<std::pair<Event *, QRectF>> &events)
    {
        GridDayShape cell{jan(1), CellRect, Region(CellRect), {}, {}, {}};
        here.grid->displayRecord().resetDisplayedEvents();
        for (const auto &[event, frame] : events) {
            QPainterPath outline;
            outline.addRect(frame);
            here.grid->displayRecord().addDisplayedEvent(event, outline);
            cell.eventShapes.append({event, Region(frame)});
        }
        here.grid->dayShapeCache().insert(cell);
    }

    static constexpr QRectF CellRect{10, 10, 100, 80};
    GridOnPage here;
};

} // namespace

TEST_F(GridClipboardTest, ADaysLookPastesOntoTheSelectedDaysOfAGridInAnotherDocument)
{
    here.ownLook(8, Qt::red)->setShape(DisplayStyle::CircleShape);
    here.select({20, 8});
    ASSERT_TRUE(here.grid->editMenu().handleCopy());
    EXPECT_EQ(clipboard()->formats(), QStringList{DisplayStylePboardType}) << "the clipboard's only content";

    OtherDocument other;
    GridOnPage there(other.document);
    there.day(5);
    there.ownLook(6, Qt::green);
    DisplayStyle *locked = there.ownLook(7, Qt::blue, true);
    EventLoopTurn::finish();
    other.document.undoManager()->removeAllActions();
    there.select({5, 6, 7});
    EXPECT_TRUE(there.grid->editMenu().canHandlePaste());

    const std::string before = there.looks();
    ASSERT_TRUE(there.grid->editMenu().handlePaste());
    for (int date : {5, 6}) {
        const DisplayStyle *pasted = there.day(date)->displayStyle();
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->fillColor(), QColor(Qt::red));
        EXPECT_EQ(pasted->shape(), DisplayStyle::CircleShape);
        EXPECT_EQ(pasted->managedObjectContext(), other.document.managedObjectContext());
    }
    EXPECT_EQ(locked->fillColor(), QColor(Qt::blue));
    EXPECT_EQ(there.grid->selection().selectedDisplayStyles(),
              (QSet<DisplayStyle *>{there.day(5)->displayStyle(), there.day(6)->displayStyle(), locked}))
        << "the days are edited through their new styles";
    expectOneUndoStep(*other.document.undoManager(), [&there] { return there.looks(); }, before,
                      "PasteUndoActionName");

    // Another grid of the same document.
    GridOnPage second(document);
    settle();
    second.select({9});
    ASSERT_TRUE(second.grid->editMenu().handlePaste());
    EXPECT_EQ(second.day(9)->displayStyle()->fillColor(), QColor(Qt::red));
}

TEST_F(GridClipboardTest, AStyleLessDayCopiesItsMastersLookAndCutAndDeleteGiveDaysBackToIt)
{
    here.grid->masterInIntervalDisplayStyle()->setFillColor(Qt::cyan);
    DisplayStyle *own = here.ownLook(12, Qt::red);
    settle();
    here.select({11, 12});
    ASSERT_TRUE(here.grid->editMenu().handleCopy());
    here.select({14});
    ASSERT_TRUE(here.grid->editMenu().handlePaste());
    EXPECT_EQ(here.day(14)->displayStyle()->fillColor(), QColor(Qt::cyan));

    settle();
    here.select({12});
    std::string before = here.looks();
    ASSERT_TRUE(here.grid->editMenu().handleCut());
    EXPECT_EQ(here.day(12)->displayStyle(), nullptr);
    EXPECT_EQ(here.grid->selection().selectedDisplayStyles(),
              QSet<DisplayStyle *>{here.grid->inspectionStyles().temporaryStyles().style(GridCellKind::InInterval)})
        << "the day is edited as a style-less one";
    expectOneUndoStep(*undo(), [this] { return here.looks(); }, before, "CutUndoActionName");
    here.select({20});
    ASSERT_TRUE(here.grid->editMenu().handlePaste());
    EXPECT_EQ(here.day(20)->displayStyle()->fillColor(), own->fillColor()) << "the cut look";

    settle();
    here.select({14});
    before = here.looks();
    const QByteArray copied = clipboard()->data(DisplayStylePboardType);
    ASSERT_TRUE(here.grid->editMenu().handleClear());
    EXPECT_EQ(here.day(14)->displayStyle(), nullptr);
    EXPECT_EQ(clipboard()->data(DisplayStylePboardType), copied) << "deleting copies nothing";
    expectOneUndoStep(*undo(), [this] { return here.looks(); }, before, "DeleteUndoActionName");
}

TEST_F(GridClipboardTest, PastingAStyleWithoutSelectedDaysChangesNothingYetIsDone)
{
    here.ownLook(8, Qt::red);
    here.select({8});
    ASSERT_TRUE(here.grid->editMenu().handleCopy());
    here.grid->clearSelectedDays();
    settle();
    const std::string before = here.looks();
    EXPECT_FALSE(here.grid->editMenu().canHandleCut());
    EXPECT_TRUE(here.grid->editMenu().handlePaste());
    EventLoopTurn::finish();
    EXPECT_EQ(here.looks(), before);
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_FALSE(here.grid->editMenu().handleCopy()) << "nothing to copy";
    EXPECT_FALSE(here.grid->editMenu().handleClear());
}

TEST_F(GridClipboardTest, DamagedOrForeignStyleDataIsRefusedWhole)
{
    here.ownLook(6, Qt::green);
    here.select({5, 6});
    settle();
    const std::string before = here.looks();

    QVariantMap deep{{QStringLiteral("x"), 1}};
    for (int level = 0; level < 20; ++level)
        deep = {{QStringLiteral("x"), deep}};
    const QVariantMap wrongKind{{EntityNameKey, DisplayStyleEntity},
                                {InternalKey, QVariantMap{{QStringLiteral("frameThickness"), 3.0},
                                                          {QStringLiteral("fillColorData"), QStringLiteral("red")}}}};
    const struct
    {
        const char *name;
        QByteArray data;
        const char *reason;
    } cases[] = {
        {"damaged", QByteArray("not an archive"), "not a well-formed archive"},
        {"a list", *Archive::encode(QVariantList{1, 2}), "no dictionary"},
        {"an event's form",
         *Archive::encode(QVariantMap{{EntityNameKey, QStringLiteral("CalendarEvent")}, {InternalKey, QVariantMap()}}),
         "a dictionary of a CalendarEvent"},
        {"no entity", *Archive::encode(QVariantMap{{InternalKey, QVariantMap()}}), "names no display style"},
        {"a value of the wrong kind", *Archive::encode(wrongKind), "\"fillColorData\" is of the wrong kind"},
        {"too deep",
         *Archive::encode(QVariantMap{{EntityNameKey, DisplayStyleEntity}, {RelationshipsKey, deep}}), "deeper"},
        {"too large", QByteArray(DisplayStylePasteboard::Limits.maxBytes + 1, 'x'), "more than"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *data = new QMimeData;
        data->setData(DisplayStylePboardType, c.data);
        QApplication::clipboard()->setMimeData(data);
        LogCapture log;
        EXPECT_TRUE(here.grid->editMenu().canHandlePaste());
        EXPECT_FALSE(here.grid->editMenu().handlePaste());
        EventLoopTurn::finish();
        EXPECT_EQ(here.looks(), before) << "no style, not even a partial one";
        EXPECT_FALSE(undo()->canUndo());
        const QStringList refused = log.linesContaining(QStringLiteral("refused the pasted style"));
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused.first().contains(QLatin1String(c.reason))) << refused.first().toStdString();
    }
}

TEST_F(GridClipboardTest, WithoutSelectedDaysTheMenuActsOnTheGridsSelectedEvents)
{
    CalendarEvent *lunch = newEvent(QStringLiteral("Lunch"), jan(14));
    CalendarEvent *walk = newEvent(QStringLiteral("Walk"), jan(15));
    here.ownLook(8, Qt::red);
    here.select({8});
    here.grid->setGridSelectedEvents({lunch});
    ASSERT_TRUE(here.grid->editMenu().handleCopy());
    EXPECT_EQ(clipboard()->formats(), QStringList{DisplayStylePboardType}) << "the earliest day's look wins";

    here.grid->clearSelectedDays();
    here.grid->setGridSelectedEvents({lunch});
    EXPECT_TRUE(here.grid->editMenu().canHandleCut());
    ASSERT_TRUE(here.grid->editMenu().handleCopy());
    EXPECT_EQ(clipboard()->formats(), QStringList{OrvaneEventItemPBoardType}) << "events, not a look";

    // Pasted on the earliest selected day, then selected in the grid once
    // the event loop comes round.
    settle();
    here.select({21, 20});
    ASSERT_TRUE(here.grid->editMenu().handlePaste());
    EXPECT_EQ(titlesOn(jan(20)), QStringList{QStringLiteral("Lunch")});
    EXPECT_TRUE(here.grid->selection().selectedDayLayouts().isEmpty());
    EXPECT_TRUE(here.grid->gridSelectedEvents().isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(here.grid->gridSelectedEvents().size(), 1);
    EXPECT_EQ(dynamic_cast<Event *>(here.grid->gridSelectedEvents().first())->startDate().dateOnlyInt(),
              jan(20).dateOnlyInt());
    EventLoopTurn::finish();
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("PasteUndoActionName"));

    settle();
    here.grid->setGridSelectedEvents({walk});
    ASSERT_TRUE(here.grid->editMenu().handleCut());
    EXPECT_TRUE(titlesOn(jan(15)).isEmpty());
    EXPECT_TRUE(here.grid->gridSelectedEvents().isEmpty()) << "a deleted event is no longer selected";
    here.grid->setGridSelectedEvents({lunch});
    ASSERT_TRUE(here.grid->editMenu().handleClear());
    EXPECT_TRUE(titlesOn(jan(14)).isEmpty());
    EXPECT_FALSE(here.grid->editMenu().handleClear()) << "nothing selected any more";
}

TEST_F(GridClipboardTest, TheContextMenuSelectsTheEventUnderThePointAndActsOnIt)
{
    QApplication::clipboard()->clear();
    CalendarEvent *lunch = newEvent(QStringLiteral("Lunch"), jan(1));
    lunch->setAllDay(false);
    CalendarEvent *walk = newEvent(QStringLiteral("Walk"), jan(1));
    const auto draw = [&] { drawFirstDay({{lunch, QRectF(12, 30, 90, 12)}, {walk, QRectF(12, 50, 90, 12)}}); };
    draw();
    const PagePoint onLunch(50, 35);
    const PagePoint onEmptyPartOfTheDay(50, 80);
    const PagePoint outsideTheCells(200, 150);
    const PagePoint outsideTheGrid(400, 150);
    GridContextMenu menu = here.grid->contextMenu();

    EXPECT_TRUE(menu.canCXMMakeNewEventAtPoint(onEmptyPartOfTheDay));
    EXPECT_FALSE(menu.canCXMMakeNewEventAtPoint(outsideTheCells));
    EXPECT_FALSE(menu.canCXMMakeNewEventAtPoint(outsideTheGrid));
    EXPECT_FALSE(menu.canCXMPasteEventAtPoint(onEmptyPartOfTheDay)) << "no events on the clipboard";
    EXPECT_FALSE(menu.canCXMCutCopyDeleteEventAtPoint(onEmptyPartOfTheDay));

    // An unselected event under the point is selected alone.
    here.select({3});
    draw();
    EXPECT_TRUE(menu.canCXMModifyEventAtPoint(onLunch));
    EXPECT_EQ(here.grid->gridSelectedEvents(), QList<ManagedObject *>{lunch});
    EXPECT_TRUE(here.grid->selection().selectedDayLayouts().isEmpty());
    EXPECT_TRUE(document.isOnlyEventSelected(lunch));
    // One of several selected events keeps the selection, and the event
    // entries are not offered.
    here.grid->setGridSelectedEvents({lunch, walk});
    EXPECT_FALSE(menu.canCXMCutCopyDeleteEventAtPoint(onLunch));
    EXPECT_EQ(here.grid->gridSelectedEvents().size(), 2);

    here.grid->setGridSelectedEvents({lunch});
    draw();
    QMenu entries;
    menu.addEventEntries(entries, onLunch, nullptr);
    QStringList titles;
    for (const QAction *action : entries.actions())
        titles << action->text() + QLatin1Char('=') + action->data().toString();
    EXPECT_EQ(titles, (QStringList{"New Event=6", "Cut Event=1", "Copy Event=2", "Delete Event=4",
                                   "Make All-Day Event=5"}))
        << "lunch is a timed event";
    entries.actions().at(2)->trigger();
    EXPECT_TRUE(clipboard()->hasFormat(OrvaneEventItemPBoardType));
    settle();
    entries.actions().at(4)->trigger();
    EXPECT_TRUE(lunch->allDay());
    EventLoopTurn::finish();
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("EventAllDayActionName"));
    undo()->undo();

    settle();
    draw();
    EXPECT_TRUE(menu.canCXMPasteEventAtPoint(onEmptyPartOfTheDay));
    menu.cxmPasteEventAtPoint(onEmptyPartOfTheDay);
    EXPECT_EQ(titlesOn(jan(1)), (QStringList{"Lunch", "Lunch", "Walk"}));
    QCoreApplication::processEvents();
    ASSERT_EQ(here.grid->gridSelectedEvents().size(), 1);
    EXPECT_NE(here.grid->gridSelectedEvents().first(), lunch) << "the pasted copy";

    here.grid->setGridSelectedEvents({walk});
    draw();
    menu.cxmDeleteEventAtPoint(onEmptyPartOfTheDay);
    EXPECT_EQ(titlesOn(jan(1)), (QStringList{"Lunch", "Lunch"}));
    menu.cxmCutEventAtPoint(onEmptyPartOfTheDay);
    EXPECT_EQ(titlesOn(jan(1)).size(), 2) << "nothing selected, nothing cut";
    here.grid->dayShapeCache().insert({jan(1), CellRect, Region(CellRect), {}});
    EXPECT_EQ(here.grid->eventAtPoint(GridPoint(50, 55)), nullptr) << "a deleted event is never answered";

    settle();
    menu.cxmNewEventAtPoint(outsideTheCells, nullptr);
    EXPECT_EQ(titlesOn(jan(1)).size(), 2) << "no day there, no event";
    menu.cxmNewEventAtPoint(onEmptyPartOfTheDay, nullptr);
    EXPECT_EQ(titlesOn(jan(1)).size(), 3) << "a new event on the day under the point";
    EventLoopTurn::finish();
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("CreateCalendarEventActionName"));
}
