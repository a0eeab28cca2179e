/*
 * Pins down where a day number lies in its cell, how large it is and in which of two passes it is
 * drawn. The placement settings and the font's measured sizes yield one rectangle, which serves
 * both for drawing and as the obstacle that events flow around. A number that causes no wrap is
 * drawn together with its cell; one that does is left to a second pass after the events. The tests
 * set up the shared style, render to small white pictures and look for dark pixels inside or
 * outside that rectangle.
 */
#include "StyleDrawingFixture.h"

#include "graphics/PageTextLine.h"
#include "grids/DayNumberSizes.h"
#include "grids/DisplayStyleDayNumber.h"
#include "platform/text/PageResolution.h"
#include "support/DejaVuSans.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The numbers are measured in a font the tests can count on.
QFont dejaVuSans(int pointSize)
{
    return QFont(QStringLiteral("DejaVu Sans"), pointSize);
}

// Lightness runs from 0 to 255, so black text on white counts once it covers more than about 37%
// of a pixel. Fainter smoothed edges are passed over.
bool isInk(const QColor &color)
{
    return color.lightness() < 160;
}

// Whether any pixel of `area` (clipped to the picture) is dark.
bool hasInk(const QImage &picture, const QRect &area)
{
    // QRect's right() and bottom() name the last pixel inside, hence the <= in the loops. An area
    // wholly off the picture leaves an empty rectangle and the answer false.
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (isInk(picture.pixelColor(x, y)))
                return true;
    return false;
}

// Whether any pixel outside `area` is dark.
bool hasInkOutside(const QImage &picture, const QRect &area)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!area.contains(x, y) && isInk(picture.pixelColor(x, y)))
                return true;
    return false;
}

// The most two pictures of one size differ in any pixel's grey.
int largestDifference(const QImage &one, const QImage &other)
{
    // The loops run over the first picture's size and read the second at the same places, so the
    // sizes must match.
    int largest = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            largest = std::max(largest, std::abs(qGray(one.pixel(x, y)) - qGray(other.pixel(x, y))));
    return largest;
}

class DayNumberTest : public StyleDrawingTest
{
protected:
    DayNumberTest()
    {
        style->setTextFont(dejaVuSans(12));
        style->setTextColor(Qt::black);
        // Under the events, unless a test makes it wrap.
        style->setDayNumberCausesWrap(false);
    }

    // Made anew for each call, so a test can change the style between two calls and ask again.
    DisplayStyleDayNumber number() const { return DisplayStyleDayNumber(*style); }

    // A cell drawn as the grid draws it: the style's cell, then (here,
    // without events) the numbers that wait for the events.
    QImage drawCell(const QString &name, CellDrawingFlags flags, const CalendarDate &date = CalendarDate(2008, 3, 28))
    {
        return renderOnWhite({120, 80}, name, [&](QPainter &painter) {
            DisplayStyleDrawing(*style).drawInRect(painter, cell, flags, date);
        });
    }
    // Runs the second pass by itself, without a cell beneath, so any ink found comes from the
    // number.
    QImage drawNumberAfterEvents(const QString &name, CellDrawingFlags flags)
    {
        return renderOnWhite({120, 80}, name, [&](QPainter &painter) {
            number().drawDayNumberInRect(painter, cell, flags, CalendarDate(2008, 3, 28));
        });
    }

    // Leaves about 10 points of white around the cell in a 120 x 80 picture, where stray ink would
    // be noticed. Inset by 2 it becomes (12.5, 12.5, 96, 56), the figures the placement test works
    // with.
    const QRectF cell{10.5, 10.5, 100, 60};
};

} // namespace

TEST_F(DayNumberTest, TheHorizontalPlacementAlignsTheNumberInItsRectangle)
{
    // The range is split in thirds, with the edges belonging to the higher one: 0.3 is still left
    // but 0.33 is centred, and 0.5 is centred but 0.66 is right.
    const struct
    {
        float placement;
        Qt::Alignment alignment;
    } cases[] = {
        {0, Qt::AlignLeft},    {0.3f, Qt::AlignLeft},  {0.33f, Qt::AlignHCenter}, {0.5f, Qt::AlignHCenter},
        {0.66f, Qt::AlignRight}, {0.7f, Qt::AlignRight}, {1, Qt::AlignRight},
    };
    for (const auto &c : cases) {
        style->setDayNumberHorizPlacement(c.placement);
        EXPECT_EQ(number().dayNumberAlignment(), c.alignment) << "placement " << c.placement;
    }
}

TEST_F(DayNumberTest, ThePlacementsShareOutTheRoomLeftInTheCellInsetBy2Points)
{
    const QSizeF size = DayNumberSizes::largestSize(dejaVuSans(12));
    // The room around the number inside (12.5, 12.5, 96, 56).
    const qreal roomX = 96 - size.width(), roomY = 56 - size.height();
    const float placements[] = {0, 0.33f, 0.5f, 0.66f, 1};
    for (float horizontal : placements)
        for (float vertical : placements) {
            style->setDayNumberHorizPlacement(horizontal);
            style->setDayNumberVertPlacement(vertical);
            // The placement is the share of the free room that goes before the number. If the
            // number were 16 wide, 96 - 16 = 80 would be free, and a placement of 0.5 would put it
            // at 12.5 + 40 = 52.5.
            const QRectF rect = number().dateNumberRectInDateRect(cell);
            EXPECT_NEAR(rect.x(), 12.5 + horizontal * roomX, 1e-4) << horizontal << ", " << vertical;
            EXPECT_NEAR(rect.y(), 12.5 + vertical * roomY, 1e-4) << horizontal << ", " << vertical;
            EXPECT_EQ(rect.size(), size);
        }

    style->setDayNumberHorizPlacement(1);
    style->setDayNumberVertPlacement(1);
    // At placement 1 the free room is used up, and what remains to the cell's edge is the 2-point
    // inset.
    const QRectF farCorner = number().dateNumberRectInDateRect(cell);
    EXPECT_NEAR(cell.right() - farCorner.right(), 2, 1e-4);
    EXPECT_NEAR(cell.bottom() - farCorner.bottom(), 2, 1e-4);
}

TEST_F(DayNumberTest, EveryDayTakesTheRoomOfTheFontsLargestNumberMeasuredOncePerFont)
{
    // Measured for the page's own device, so that the widths are in the same units as the sizes
    // under test. The widest of the 31 numbers is searched for, because which one it is depends on
    // the font's digits.
    const QFontMetricsF metrics(dejaVuSans(30), pageMeasuringDevice());
    qreal widest = 0;
    for (int day = 1; day <= 31; ++day)
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(day)));
    style->setTextFont(dejaVuSans(30));
    // The count belongs to the class and not to this test, and other fonts may have been measured
    // already, so just the increase is compared.
    const int measuredBefore = DayNumberSizes::measuredFontCount();
    const QSizeF size = number().dateNumberRectInDateRect(cell).size();
    EXPECT_DOUBLE_EQ(size.width(), widest);
    EXPECT_GT(size.width(), metrics.horizontalAdvance(QStringLiteral("1")));
    EXPECT_DOUBLE_EQ(size.height(), metrics.height());
    EXPECT_NEAR(size.height(), 30 * (DejaVuSansAscent + DejaVuSansDescent), 0.2) << "in points";

    // Draws 31 cells with the font that the rectangle above has already measured; the loop ends
    // when adding a day leaves January.
    renderOnWhite({120, 80}, QStringLiteral("DayNumberMonth"), [&](QPainter &painter) {
        for (CalendarDate day(2008, 1, 1); day.monthOfYear() == 1; day = day.dateByAddingOneDay())
            DisplayStyleDrawing(*style).drawInRect(painter, cell, CellDrawingFlag::InInterval, day);
    });
    EXPECT_EQ(DayNumberSizes::measuredFontCount(), measuredBefore + 1) << "a month of cells measures the font once";

    style->setTextFont(dejaVuSans(10));
    EXPECT_LT(number().dateNumberRectInDateRect(cell).width(), size.width()) << "a new font, new sizes";
}

TEST_F(DayNumberTest, ANumberUnderTheEventsIsDrawnWithItsCellForTheDaysAGridShows)
{
    // Rounded outwards to whole pixels, so that smoothed pixels on the rectangle's edge still
    // count as inside.
    const QRect numberArea = number().dateNumberRectInDateRect(cell).toAlignedRect();
    const struct
    {
        CellDrawingFlags flags;
        bool drawn;
    } cases[] = {
        {CellDrawingFlag::InInterval, true},
        {CellDrawingFlag::ShownOutOfInterval, true},
        {{}, false},
        {CellDrawingFlag::InInterval | CellDrawingFlag::ShapeOnly, false},
    };
    for (const auto &c : cases) {
        const QImage picture = drawCell(QStringLiteral("DayNumberFlags%1").arg(c.flags.toInt()), c.flags);
        EXPECT_EQ(hasInk(picture, numberArea), c.drawn) << c.flags.toInt();
        // Holds for the undrawn cases too, where it means that the rest of the cell is free of ink
        // as well. The fill and border must therefore stay lighter than isInk's limit.
        EXPECT_FALSE(hasInkOutside(picture, numberArea)) << "only inside its rectangle";
    }
    // The second pass has to skip a number without wrap; drawing it again would double its
    // smoothed edges and put it on top of the events.
    EXPECT_FALSE(hasInk(drawNumberAfterEvents(QStringLiteral("DayNumberNotAfterEvents"), CellDrawingFlag::InInterval),
                        numberArea))
        << "drawn once, with the cell";

    style->setDayNumberVisible(false);
    EXPECT_FALSE(hasInk(drawCell(QStringLiteral("DayNumberHidden"), CellDrawingFlag::InInterval), numberArea));
    // Shown again first, so that the blank result of the next check is owed to the missing date
    // alone.
    style->setDayNumberVisible(true);
    EXPECT_FALSE(hasInk(drawCell(QStringLiteral("DayNumberNoDate"), CellDrawingFlag::InInterval, CalendarDate()),
                        numberArea));
}

TEST_F(DayNumberTest, ANumberThatCausesWrapIsAnObstacleDrawnOnlyAfterTheEvents)
{
    style->setDayNumberHorizPlacement(1);
    style->setDayNumberVertPlacement(0);
    const QRectF rect = number().dateNumberRectInDateRect(cell);
    // An empty optional, not an empty region, tells the caller that there is nothing to flow
    // around.
    EXPECT_FALSE(number().obstaclesInRect(cell, CellDrawingFlag::InInterval)) << "no wrap, no obstacle";

    style->setDayNumberCausesWrap(true);
    const std::optional<Region> obstacle = number().obstaclesInRect(cell, CellDrawingFlag::InInterval);
    ASSERT_TRUE(obstacle);
    EXPECT_TRUE(obstacle->isRectangular());
    // Obstacle and drawn number share the same rectangle; if they differed, events would run into
    // the digits or leave a gap.
    EXPECT_EQ(obstacle->bounds(), rect);
    EXPECT_TRUE(number().obstaclesInRect(cell, CellDrawingFlag::ShownOutOfInterval));
    EXPECT_FALSE(number().obstaclesInRect(cell, {})) << "a day the grid does not show";

    const QRect numberArea = rect.toAlignedRect();
    // The reverse of the number without wrap: the cell's own pass leaves it out and the later pass
    // draws it, under the same flags.
    EXPECT_FALSE(hasInk(drawCell(QStringLiteral("DayNumberWrapWithCell"), CellDrawingFlag::InInterval), numberArea));
    EXPECT_TRUE(hasInk(drawNumberAfterEvents(QStringLiteral("DayNumberWrapAfterEvents"), CellDrawingFlag::InInterval),
                       numberArea));
    EXPECT_FALSE(hasInk(drawNumberAfterEvents(QStringLiteral("DayNumberWrapNotShown"), {}), numberArea));

    style->setDayNumberVisible(false);
    EXPECT_FALSE(number().obstaclesInRect(cell, CellDrawingFlag::InInterval)) << "a hidden number is no obstacle";
    EXPECT_FALSE(hasInk(drawNumberAfterEvents(QStringLiteral("DayNumberWrapHidden"), CellDrawingFlag::InInterval),
                        numberArea));
}

TEST_F(DayNumberTest, NumbersAreDrawnAtTheirPointSizeOnAnyDeviceAtAnyScale)
{
    // The digits of 28 are taken to be as tall as a capital letter. The expected ink is that
    // height in points times the device's pixels per point, with 1.5 pixels allowed for smoothing
    // at the top and bottom.
    const qreal digitHeight = 12 * DejaVuSansCapHeight;
    for (const PageDevice &device : PageDevices) {
        const QImage picture
            = renderOnDevice(device, {120, 80}, QStringLiteral("DayNumberPoints"), [&](QPainter &painter) {
                  DisplayStyleDrawing(*style).drawInRect(painter, cell, CellDrawingFlag::InInterval,
                                                         CalendarDate(2008, 3, 28));
              });
        EXPECT_NEAR(inkBounds(picture).height(), digitHeight * device.pixelsPerPoint, 1.5)
            << device.name << " at " << device.pixelsPerPoint << "x";
    }
}

// Short rows and narrow columns (a small mini calendar) have no room for
// the font's numbers: each shows whole, in the largest size that fits the
// cell, drawn exactly as it would be without the cell's clip.
TEST_F(DayNumberTest, ACellTooSmallForTheFontShowsItsNumberWholeInASmallerSize)
{
    const QSizeF full = DayNumberSizes::largestSize(dejaVuSans(12));
    const qreal digits = DayNumberSizes::measuresOf(dejaVuSans(12)).ink.height();
    // A condition for the table below: the line must be over 3 points taller than its digits, or a
    // cell of digits + 1 would have room for the whole line and not test the tight case.
    ASSERT_LT(digits, full.height() - 3) << "no room kept above or below";
    const struct
    {
        // The flag fullSize says whether the style's 12 points are kept. Cells 8 high are too low
        // for that size and cells 9 wide too narrow, so either direction alone can force a smaller
        // font.
        QSizeF cell;
        float placement;
        bool fullSize;
    } cases[] = {
        {{100, 60}, 0.5f, true},
        // Room for the number only without the 2-point inset: it stays whole
        // inside the cell wherever it is placed.
        {full + QSizeF(1, 1), 0, true},
        {full + QSizeF(1, 1), 1, true},
        // Room for the digits but not for the line's accents and descenders.
        {{40, digits + 1}, 0, true},
        {{40, digits + 1}, 0.5f, true},
        {{40, digits + 1}, 1, true},
        {{40, 8}, 0.5f, false},
        {{40, 8}, 1, false},
        {{9, 40}, 0, false},
        {{9, 9}, 0.5f, false},
    };
    // Needed twice below: without wrap there would be no obstacle to compare, and the pass after
    // the events would draw nothing.
    style->setDayNumberCausesWrap(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.width() << " x " << c.cell.height() << " at " << c.placement);
        style->setDayNumberHorizPlacement(c.placement);
        style->setDayNumberVertPlacement(c.placement);
        const QRectF small(QPointF(10.5, 10.5), c.cell);
        const std::optional<DisplayStyleDayNumber::FittedNumber> fitted = number().fittedNumberInDateRect(small);
        ASSERT_TRUE(fitted);
        // It is the ink that must fit the cell, not the rectangle around the line: in a cell of
        // digits + 1 the 12-point line is taller than the cell, yet its digits fit.
        EXPECT_TRUE(small.adjusted(-1e-4, -1e-4, 1e-4, 1e-4).contains(fitted->ink));
        EXPECT_TRUE(fitted->rect.contains(fitted->ink));
        EXPECT_EQ(fitted->rect, number().dateNumberRectInDateRect(small));
        EXPECT_EQ(number().obstaclesInRect(small, CellDrawingFlag::InInterval)->bounds(), fitted->rect);
        if (c.fullSize) {
            EXPECT_EQ(fitted->font, style->textFont());
        } else {
            EXPECT_LT(fitted->font.pointSizeF(), 12);
            // Shows that the size was not cut further than needed: one point more must be too
            // wide, or too tall with 1 point to spare. That spare point is the same margin that
            // lets the full size into a cell of digits + 1.
            QFont larger = fitted->font;
            larger.setPointSizeF(fitted->font.pointSizeF() + 1);
            EXPECT_TRUE(DayNumberSizes::largestSize(larger).width() > c.cell.width()
                        || DayNumberSizes::measuresOf(larger).ink.height() + 1 > c.cell.height())
                << "no smaller than it needs: " << fitted->font.pointSizeF() << " points";
        }

        const QString name = QStringLiteral("DayNumberFitted%1x%2").arg(c.cell.width()).arg(c.cell.height());
        const QImage drawn = renderOnWhite({120, 80}, name, [&](QPainter &painter) {
            number().drawDayNumberInRect(painter, small, CellDrawingFlag::InInterval, CalendarDate(2008, 3, 28));
        });
        // The reference draws the same text with the fitted font and rectangle but no cell around
        // it, so a difference from the first picture comes from the cell cutting into the number.
        const QImage unclipped = renderOnWhite({120, 80}, name + QStringLiteral("Unclipped"), [&](QPainter &painter) {
            drawPageTextLine(painter, fitted->rect, number().dayNumberAlignment(), QStringLiteral("28"), fitted->font);
        });
        EXPECT_TRUE(hasInk(drawn, small.toAlignedRect()));
        // Digits that come to the cell's edge may lose part of a smoothed
        // pixel there, never a stroke.
        EXPECT_LT(largestDifference(drawn, unclipped), 100) << "cut by the cell";
    }
}

TEST_F(DayNumberTest, ACellTooSmallForAnyReadableSizeShowsNoNumber)
{
    // Wrap is switched on so that the missing obstacle and the blank picture are owed to the lack
    // of room and not to the setting.
    style->setDayNumberCausesWrap(true);
    const QRectF tiny(10.5, 10.5, 4, 1);
    EXPECT_FALSE(number().fittedNumberInDateRect(tiny));
    // Without a fitted number the rectangle is null, so callers get no position that looks usable.
    EXPECT_TRUE(number().dateNumberRectInDateRect(tiny).isNull());
    EXPECT_FALSE(number().obstaclesInRect(tiny, CellDrawingFlag::InInterval));
    const QImage drawn = renderOnWhite({40, 40}, QStringLiteral("DayNumberNoRoom"), [&](QPainter &painter) {
        number().drawDayNumberInRect(painter, tiny, CellDrawingFlag::InInterval, CalendarDate(2008, 3, 28));
    });
    // The whole picture is searched, since a number that ignored the cell could land outside it.
    EXPECT_FALSE(hasInk(drawn, drawn.rect())) << "no slice of a number";
}
