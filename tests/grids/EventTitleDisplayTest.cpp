#include "GridFixture.h"

#include "grids/text/CalendarEventTitleDisplay.h"
#include "grids/text/EventTitleDisplayDelegate.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/text/PageResolution.h"
#include "platform/text/TextConstants.h"
#include "platform/text/UserFont.h"
#include "support/RenderOutput.h"

#include <QFontMetricsF>

namespace {

const CalendarDate Day(2008, 3, 5);
const CalendarDate LastDay(2008, 3, 7);
// A day cell on half points, as a grid's cells sit.
const QRectF Cell(10.5, 20.5, 100, 60);
const QFont EventTitleFont(QStringLiteral("DejaVu Sans"), 9);

qreal lineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font, pageMeasuringDevice());
    return metrics.ascent() + metrics.descent() + metrics.leading();
}

// Records what the display tells it and answers a frame of its own.
class RecordingDelegate : public EventTitleDisplayDelegate
{
public:
    struct Call
    {
        Event *event;
        QRectF titleRect;
        QRectF imageRect;
        CalendarDate fromDate;
        CalendarDate throughDate;
        QRectF dateRect;
        QPainter *painter;
    };

    bool isEventBeingEdited(const Event &) const override { return editing; }
    QRectF willDrawTitleForEvent(Event &event, const QRectF &titleRect, const QRectF &imageRect,
                                 const CalendarDate &fromDate, const CalendarDate &throughDate, const QRectF &dateRect,
                                 QPainter *painter) override
    {
        calls.append({&event, titleRect, imageRect, fromDate, throughDate, dateRect, painter});
        return frame;
    }
    QRectF frameRectForTitle(const QRectF &, const QRectF &) const override { return frame; }

    bool editing = false;
    QRectF frame{1, 2, 3, 4};
    QList<Call> calls;
};

// An event of a calendar, its title in DejaVu Sans at 9 points unless told
// otherwise, laid out in the cell by the shared display.
class EventTitleDisplayTest : public ::testing::Test
{
protected:
    EventTitleDisplayTest()
        : event(document.context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent")))
    {
        event->minimalSetupAfterInsert();
        EventLoopTurn::finish();
    }
    ~EventTitleDisplayTest() override { EventLoopTurn::finish(); }

    void setTitle(const QString &text, const QFont &font = EventTitleFont)
    {
        event->setTitleAttributedString(AttributedString(text, {{FontAttributeName, font}}));
    }

    void setPicture(float locX, float width, float height)
    {
        auto *style = document.context.insertNewObject<DisplayStyle>(DisplayStyleEntity);
        style->setCalendarImage(document.context.insertNewObject<CalendarImage>(CalendarImageEntity));
        event->setDisplayStyle(style);
        event->setImageLocX(locX);
        event->setImageWidth(width);
        event->setImageHeight(height);
    }

    QRectF titleIn(const QRectF &day, const Region &obstacles = {}, EventTitleDisplayDelegate *delegate = nullptr,
                   QRectF *picture = nullptr, QPainter *painter = nullptr)
    {
        return display().calcTitleOfEvent(*event, Day, Day, day, obstacles, delegate, picture, painter);
    }

    static CalendarEventTitleDisplay &display() { return CalendarEventTitleDisplay::sharedCalendarEventTitleDisplay(); }

    GridDocument document;
    CalendarEvent *event = nullptr;
};

} // namespace

TEST_F(EventTitleDisplayTest, AnEventWithoutAStoredTitleLaysOutAsAnEmptyTitle)
{
    ASSERT_TRUE(event->title().isNull());
    const QRectF untitled = titleIn(Cell);
    EXPECT_TRUE(display().heldAllText()) << "an empty title always fits";
    setTitle(QString(""));
    EXPECT_EQ(untitled, titleIn(Cell));
    EXPECT_FALSE(untitled.isEmpty());
}

TEST_F(EventTitleDisplayTest, ATitleStartsAtTheTopLeftOfItsRoomAndTellsWhetherItFitted)
{
    setTitle(QStringLiteral("Lunch"));
    const QRectF lunch = titleIn(Cell);
    EXPECT_EQ(lunch.topLeft(), Cell.topLeft() + QPointF(4, 0));
    EXPECT_NEAR(lunch.height(), lineHeight(EventTitleFont), 0.01);
    EXPECT_GT(lunch.width(), 10);
    EXPECT_LT(lunch.width(), 40);
    EXPECT_TRUE(display().heldAllText());

    // Below an earlier event across the cell.
    const Region earlier(QRectF(Cell.x(), Cell.y(), Cell.width(), 15));
    EXPECT_EQ(titleIn(Cell, earlier).topLeft(), Cell.topLeft() + QPointF(4, 15));

    // Two lines fit in 30 points; the rest is left over, inside the cell.
    setTitle(QStringLiteral("Quarterly planning meeting with the whole regional sales team"));
    const QRectF shortCell(Cell.x(), Cell.y(), Cell.width(), 30);
    const QRectF cut = titleIn(shortCell);
    EXPECT_FALSE(display().heldAllText());
    EXPECT_NEAR(cut.height(), 2 * lineHeight(EventTitleFont), 0.01);
    EXPECT_LE(cut.bottom(), shortCell.bottom());
    EXPECT_TRUE(titleIn(Cell).height() > cut.height() && display().heldAllText());

    // Without room for one line the title takes none: the delegate is told
    // of no rectangle and draws no frame.
    RecordingDelegate delegate;
    delegate.frame = QRectF();
    const QRectF sliver(Cell.x(), Cell.y(), Cell.width(), lineHeight(EventTitleFont) / 2);
    EXPECT_EQ(titleIn(sliver, {}, &delegate), QRectF());
    EXPECT_FALSE(display().heldAllText());
    ASSERT_EQ(delegate.calls.size(), 1);
    EXPECT_EQ(delegate.calls.first().titleRect, QRectF());
}

// A cell with room for one line only beside its day number: a title whose
// first word is wider than that room still prints there as far as it goes,
// the word broken and ended in an ellipsis, rather than not at all; where
// not even a letter fits beside the ellipsis, the title shows no text.
TEST_F(EventTitleDisplayTest, AFirstWordWithNoRoomWholeIsPrintedAsFarAsItGoes)
{
    const QRectF oneLine(Cell.x(), Cell.y(), Cell.width(), lineHeight(EventTitleFont) + 1);
    const struct
    {
        const char *title;
        qreal numberWidth;
        bool showsText;
    } cases[] = {
        {"Lunch", 40, true},
        {"Supercalifragilistic day", 40, true},
        {"Supercalifragilistic day", oneLine.width() - 18, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        SCOPED_TRACE(c.numberWidth);
        setTitle(QString::fromUtf8(c.title));
        const Region number(QRectF(oneLine.topLeft(), QSizeF(c.numberWidth, oneLine.height())));
        const QRectF title = titleIn(oneLine, number);
        ASSERT_FALSE(title.isNull()) << "a line beside the number";
        EXPECT_GE(title.left(), oneLine.left() + c.numberWidth);
        EXPECT_LE(title.right(), oneLine.right());
        EXPECT_EQ(display().showedText(), c.showsText);
    }
}

TEST_F(EventTitleDisplayTest, AnEmptyTitleTakesOneLineOfTheUserFontAndAlwaysFits)
{
    setTitle(QString(""));
    const qreal line = lineHeight(userFontOfSize(9)) + 2;
    EXPECT_EQ(titleIn(Cell), QRectF(Cell.x() + 4, Cell.y(), Cell.width() - 8, line));
    EXPECT_TRUE(display().heldAllText());

    // Pushed to the bottom of the cell, its extra 2 points are cut off there.
    const Region above(QRectF(Cell.x(), Cell.y(), Cell.width(), Cell.height() - line + 1));
    const QRectF cut = titleIn(Cell, above);
    EXPECT_EQ(cut.bottom(), Cell.bottom());
    EXPECT_EQ(cut.top(), Cell.bottom() - line + 1);
    EXPECT_TRUE(display().heldAllText());
}

TEST_F(EventTitleDisplayTest, APictureIsPlacedByItsLocationAndShrunkWholeToTheCell)
{
    setTitle(QStringLiteral("Lunch"));
    const qreal slack = Cell.width() - 10 - 20;
    const struct
    {
        const char *label;
        float locX;
        float width;
        float height;
        QRectF picture;
    } cases[] = {
        {"at the left", 0, 20, 10, {Cell.x() + 5, Cell.y() + 2, 20, 10}},
        {"at the right", 1, 20, 10, {Cell.right() - 5 - 20, Cell.y() + 2, 20, 10}},
        {"a third across, on a whole point", 0.33f, 20, 10, {Cell.x() + 5 + std::floor(0.33f * slack), Cell.y() + 2, 20, 10}},
        {"wider than the cell, shrunk whole", 0.5f, 500, 10,
         {Cell.x() + 5, Cell.y() + 2, Cell.width() - 10, 10 * (Cell.width() - 10) / 500}},
        {"taller than the cell, shrunk whole and placed in the room left", 0.5f, 20, 500,
         {Cell.x() + 5 + std::floor(0.5 * (Cell.width() - 10 - 20 * (Cell.height() - 4) / 500)), Cell.y() + 2,
          20 * (Cell.height() - 4) / 500, Cell.height() - 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        setPicture(c.locX, c.width, c.height);
        QRectF picture;
        const QRectF title = titleIn(Cell, {}, nullptr, &picture);
        EXPECT_EQ(picture, c.picture);
        EXPECT_GE(title.height(), picture.height() + 3);
        EXPECT_LE(title.bottom(), Cell.bottom());
    }
}

TEST_F(EventTitleDisplayTest, TheTextFlowsAroundThePicture)
{
    setTitle(QStringLiteral("Lunch"));
    setPicture(0, 20, 20);
    QRectF picture;
    const QRectF right = titleIn(Cell, {}, nullptr, &picture);
    // Right of the picture and the point kept free around it, on a column.
    EXPECT_EQ(right.x(), picture.right() + 1);
    EXPECT_EQ(right.y(), Cell.y());
    EXPECT_EQ(right.height(), picture.height() + 3);

    event->setImageLocX(1);
    const QRectF left = titleIn(Cell, {}, nullptr, &picture);
    EXPECT_EQ(left.x(), Cell.x() + 4);
    EXPECT_LE(left.right(), picture.left() - 1);

    // A word too wide for the room beside the picture goes below it.
    setTitle(QStringLiteral("Extraordinarily"), QFont(QStringLiteral("DejaVu Sans"), 12));
    event->setImageWidth(70);
    const QRectF below = titleIn(Cell, {}, nullptr, &picture);
    EXPECT_EQ(below.top(), Cell.top());
    EXPECT_GT(below.bottom(), picture.bottom());
    EXPECT_TRUE(display().heldAllText());
}

TEST_F(EventTitleDisplayTest, TheDelegateDrawsTheFrameAndAnswersTheRectangle)
{
    setTitle(QStringLiteral("Lunch"));
    setPicture(1, 20, 10);
    const QRectF laidOut = titleIn(Cell);
    QRectF picture;
    titleIn(Cell, {}, nullptr, &picture);

    RecordingDelegate delegate;
    QImage page(QSize(120, 90), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    const QRectF answered =
        display().calcTitleOfEvent(*event, Day, LastDay, Cell, {}, &delegate, nullptr, &painter);
    EXPECT_EQ(answered, delegate.frame);
    ASSERT_EQ(delegate.calls.size(), 1);
    const RecordingDelegate::Call &call = delegate.calls.first();
    EXPECT_EQ(call.event, event);
    EXPECT_EQ(call.titleRect, laidOut);
    EXPECT_EQ(call.imageRect, picture);
    EXPECT_EQ(call.fromDate, Day);
    EXPECT_EQ(call.throughDate, LastDay);
    EXPECT_EQ(call.dateRect, Cell);
    EXPECT_EQ(call.painter, &painter);

    // A title being edited in place is not drawn, but still laid out and told.
    delegate.editing = true;
    page.fill(Qt::white);
    display().calcTitleOfEvent(*event, Day, Day, Cell, {}, &delegate, nullptr, &painter);
    painter.end();
    EXPECT_TRUE(inkBounds(page).isNull());
    ASSERT_EQ(delegate.calls.size(), 2);
    EXPECT_EQ(delegate.calls.last().painter, &painter);
    EXPECT_EQ(delegate.calls.last().titleRect, laidOut);
}

TEST_F(EventTitleDisplayTest, TheTitleIsDrawnWhereItWasLaidOut)
{
    setTitle(QStringLiteral("Lunch with Ann and Bob"));
    setPicture(0, 20, 20);
    const Region dayNumber(QRectF(Cell.right() - 20, Cell.top(), 20, 14));
    QRectF picture;
    const QRectF title = titleIn(Cell, dayNumber, nullptr, &picture);
    const QImage page = renderOnWhite(QSize(120, 90), QStringLiteral("event-title-around-picture"),
                                      [&](QPainter &painter) { titleIn(Cell, dayNumber, nullptr, nullptr, &painter); });
    // Inside the title's rectangle, beside the picture and below the day number.
    const QRect ink = inkBounds(page);
    EXPECT_TRUE(title.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << ink.x() << "," << ink.y();
    EXPECT_GE(ink.left(), int(picture.right()));
    EXPECT_LT(ink.left(), int(picture.right()) + 3);
    EXPECT_GT(ink.bottom(), dayNumber.bounds().bottom());
    EXPECT_TRUE(inkBounds(page.copy(dayNumber.bounds().toRect())).isNull());
}
