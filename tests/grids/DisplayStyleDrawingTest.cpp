#include "StyleDrawingFixture.h"

#include "graphics/FramePen.h"
#include "graphics/PathProbe.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

const QColor Green(0, 160, 0);
const QColor Red(220, 0, 0);
const QColor Blue(0, 0, 220);

std::string text(const QRectF &rect)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

int countPixels(const QImage &picture, const QRect &area, const QColor &color)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += std::abs(picture.pixelColor(x, y).red() - color.red()) < 40
                && std::abs(picture.pixelColor(x, y).green() - color.green()) < 40
                && std::abs(picture.pixelColor(x, y).blue() - color.blue()) < 40;
    return count;
}

// An event bar's frame, for the cases of the frame tests.
struct FrameCase
{
    const char *what;
    float thickness;
    QColor frame;
    float cornerParameter;
    CellDrawingFlags ends;
    QColor fill = Green;
};

void setFrame(DisplayStyle &style, const FrameCase &frame)
{
    style.setFillColor(frame.fill);
    style.setFrameThickness(frame.thickness);
    style.setFrameColor(frame.frame);
    style.setShapeParam1(frame.cornerParameter);
}

// What `draw` paints antialiased at four pixels a point, on a picture of
// `format` clear, or white where it has no alpha of its own.
QImage atFourPixelsAPoint(QImage::Format format, const std::function<void(QPainter &)> &draw)
{
    QImage picture(QSize(100, 50) * 4, format);
    if (format == QImage::Format_Alpha8)
        picture.fill(0);
    else
        picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(4, 4);
    draw(painter);
    return picture;
}

// The shape filled in `fill` under its frame's outline as Qt's stroker makes
// it, finely enough to follow curves to a fraction of a pixel.
void fillUnderStrokedFrame(QPainter &painter, const QPainterPath &shape, const QColor &fill, const FrameCase &frame)
{
    painter.fillPath(shape, fill);
    if (!(frame.thickness > 0))
        return;
    QPainterPathStroker stroker(framePen(frame.frame, frame.thickness));
    stroker.setCurveThreshold(0.01);
    painter.fillPath(stroker.createStroke(shape), frame.frame);
}

} // namespace

TEST_F(StyleDrawingTest, ShapesSitCentredAndSquareOnTheHalfPointTheirFrameNeeds)
{
    struct Case
    {
        int shape;
        float thickness;
        QRectF cell;
        QRectF expected;
    };
    const QRectF cell(10, 10, 100, 60);
    const Case cases[] = {
        {DisplayStyle::CircleShape, 1, cell, {30, 10, 60, 60}},
        {DisplayStyle::CircleShape, 3, cell, {30, 10, 60, 60}},
        {DisplayStyle::CircleShape, 1.5f, cell, {30, 10, 60, 60}},
        {DisplayStyle::CircleShape, 2, cell, {29.5, 9.5, 61, 61}},
        {DisplayStyle::CircleShape, 0, cell, {29.5, 9.5, 61, 61}},
        {DisplayStyle::CircleShape, 1, {0, 0, 40, 100}, {0, 30, 40, 40}},
        {DisplayStyle::StarShape, 1, cell, {30, 10, 60, 60}},
        {DisplayStyle::HeartShape, 1, cell, {30, 10, 60, 60}},
        {DisplayStyle::RoundedSquareShape, 1, cell, {30, 10, 60, 60}},
        {DisplayStyle::EllipseShape, 1, cell, cell},
        {DisplayStyle::RoundedRectangleShape, 1, cell, cell},
        {DisplayStyle::DiamondShape, 0, cell, {9.5, 9.5, 101, 61}},
        // Without a grid a rectangle is the cell, whatever its frame.
        {DisplayStyle::RectangleShape, 2, {10.5, 10.5, 100, 60}, {10.5, 10.5, 100, 60}},
        // A flat cell stays flat rather than growing a point.
        {DisplayStyle::CircleShape, 0, {10, 10, 0, 60}, {9.5, 39.5, 0, 0}},
    };
    for (const Case &c : cases) {
        style->setShape(c.shape);
        style->setFrameThickness(c.thickness);
        EXPECT_EQ(text(DisplayStyleDrawing(*style).shapeRectInDateRect(c.cell)), text(c.expected))
            << "shape " << c.shape << ", frame " << c.thickness;
    }
}

TEST_F(StyleDrawingTest, AGridWithoutSpacingJoinsEachRectangularCellToTheOneDrawnBefore)
{
    DisplayStyle *master = grid->masterInIntervalDisplayStyle();
    master->setShape(DisplayStyle::RectangleShape);
    grid->setHorizSpacing(0);
    grid->setVertSpacing(0);
    GridDrawnEdges &edges = grid->drawnEdges();
    // As the grid draws a row: its edges start on the first cell and follow
    // each drawn shape.
    edges = {6, 86};
    QStringList drawn;
    for (int column = 0; column < 3; ++column) {
        const QRectF cell(6.5 + column * 100, 86.5, 99, 79);
        const QRectF shape = DisplayStyleDrawing(*master).shapeRectInDateRect(cell);
        edges.lastDayRightEdgeDrawn = float(shape.right());
        drawn << QString::fromStdString(text(shape));
    }
    EXPECT_EQ(drawn.join(QLatin1Char(' ')), QStringLiteral("(6, 86, 100, 80) (106, 86, 100, 80) (206, 86, 100, 80)"))
        << "each cell one point wider and higher, starting where the one before ended";

    grid->setVertSpacing(4);
    edges = {6.7f, 86.2f};
    EXPECT_EQ(text(DisplayStyleDrawing(*master).shapeRectInDateRect({6.5, 86.5, 99.5, 79})), "(6, 86, 101, 79)")
        << "only the direction without spacing joins; the other keeps the cell, its origin on a whole point";
    grid->setHorizSpacing(2.5f);
    EXPECT_EQ(text(DisplayStyleDrawing(*master).shapeRectInDateRect({6.5, 86.5, 99.5, 79})), "(6, 86, 99.5, 79)");

    master->setShape(DisplayStyle::CircleShape);
    master->setFrameThickness(1);
    EXPECT_EQ(text(DisplayStyleDrawing(*master).shapeRectInDateRect({10, 10, 100, 60})), "(30, 10, 60, 60)")
        << "other shapes stay in their own cell";
}

TEST_F(StyleDrawingTest, RoundedShapesTakeTheirRadiusAndStarsTheirPointsFromTheParameters)
{
    struct Corner
    {
        int shape;
        float parameter;
        QRectF rect;
        qreal radius;
    };
    const Corner corners[] = {
        {DisplayStyle::RoundedRectangleShape, 0.08f, {0, 0, 100, 60}, 8},
        {DisplayStyle::RoundedRectangleShape, 1.0f, {0, 0, 100, 30}, 15},
        {DisplayStyle::RoundedSquareShape, 1.0f, {0, 0, 40, 40}, 20},
        {DisplayStyle::RoundedRectangleShape, -0.5f, {0, 0, 100, 30}, 0},
    };
    for (const Corner &c : corners) {
        style->setShape(c.shape);
        style->setShapeParam1(c.parameter);
        // A rounded rectangle starts where its MinX,MaxY corner's arc ends.
        const QPointF start = DisplayStyleDrawing(*style).pathInRect(c.rect).elementAt(0);
        EXPECT_NEAR(start.x() - c.rect.x(), c.radius, 1e-4) << "parameter " << c.parameter;
    }

    struct Star
    {
        float parameter;
        int points;
    };
    const Star stars[] = {
        {0.55f, 5},
        {0.6f, 6},
        {0.2f, 3}, // fewer than three draw three
        {1e9f, 100}, // a damaged document's count is bounded
        {std::numeric_limits<float>::quiet_NaN(), 3},
    };
    style->setShape(DisplayStyle::StarShape);
    style->setShapeParam2(0.5f);
    for (const Star &s : stars) {
        style->setShapeParam1(s.parameter);
        EXPECT_EQ(starTipCount(DisplayStyleDrawing(*style).pathInRect({0, 0, 100, 100}), {50, 50}), s.points)
            << "parameter " << s.parameter;
    }
}

TEST_F(StyleDrawingTest, AnEventBarRoundsOnlyTheEndsWhereItsEventStartsAndEnds)
{
    style->setShape(DisplayStyle::CircleShape);
    style->setShapeParam1(0.1f);
    const QRectF bar(10, 10, 80, 20);
    struct Case
    {
        CellDrawingFlags ends;
        bool minXRounded;
        bool maxXRounded;
    };
    const Case cases[] = {
        {{}, false, false},
        {CellDrawingFlag::EventStartsInBar, true, false},
        {CellDrawingFlag::EventEndsInBar, false, true},
        {EventBarEndFlags, true, true},
    };
    for (const Case &c : cases) {
        const QImage filled = filledPath(DisplayStyleDrawing(*style).eventPathInRect(bar, c.ends), {100, 40});
        EXPECT_EQ(isCovered(filled, {11, 11}), !c.minXRounded) << c.ends.toInt();
        EXPECT_EQ(isCovered(filled, {11, 28}), !c.minXRounded) << c.ends.toInt();
        EXPECT_EQ(isCovered(filled, {88, 11}), !c.maxXRounded) << c.ends.toInt();
        EXPECT_TRUE(isCovered(filled, {50, 11})) << "a bar, not the style's circle";
    }
}

TEST_F(StyleDrawingTest, EachShapeIsFilledAndOnlyShapesOtherThanTheRectangleStrokeTheirFrame)
{
    style->setFillMode(DisplayStyle::SolidFill);
    style->setFillColor(Green);
    style->setFrameColor(Red);
    const int shapes[] = {DisplayStyle::RectangleShape, DisplayStyle::RoundedRectangleShape, DisplayStyle::CircleShape,
                          DisplayStyle::StarShape, DisplayStyle::HeartShape, DisplayStyle::DiamondShape,
                          DisplayStyle::EllipseShape, DisplayStyle::RoundedSquareShape};
    const auto cellOf = [](int shape) { return QRectF(10.5 + shape * 110, 10.5, 100, 60); };
    const QImage picture = renderOnWhite({900, 80}, QStringLiteral("DisplayStyleShapes"), [&](QPainter &painter) {
        for (int shape : shapes) {
            style->setShape(shape);
            style->setShapeParam1(0.15f);
            style->setFrameThickness(3);
            DisplayStyleDrawing(*style).drawInRect(painter, cellOf(shape), CellDrawingFlag::InInterval, CalendarDate());
        }
    });
    for (int shape : shapes) {
        const QRectF cell = cellOf(shape);
        const bool rectangle = shape == DisplayStyle::RectangleShape;
        EXPECT_TRUE(near(at(picture, int(cell.center().x()), int(cell.center().y()) + 5), Green)) << "shape " << shape;
        EXPECT_EQ(near(at(picture, int(cell.x()) + 1, int(cell.y()) + 1), Qt::white), !rectangle)
            << "shape " << shape << ": the cell's corner lies outside every shape but the rectangle";
        const int framePixels = countPixels(picture, cell.toAlignedRect(), Red);
        if (rectangle)
            EXPECT_EQ(framePixels, 0) << "a rectangle's frame is the grid's lines";
        else
            EXPECT_GT(framePixels, 100) << "shape " << shape;
    }
}

TEST_F(StyleDrawingTest, TheFlagsDecideWhetherACellIsFilledButNotItsShapeRectangle)
{
    style->setShape(DisplayStyle::EllipseShape);
    style->setFrameThickness(1);
    style->setFillMode(DisplayStyle::SolidFill);
    style->setFillColor(Green);
    struct Case
    {
        CellDrawingFlags flags;
        bool filled;
    };
    const Case cases[] = {
        {{}, false},
        {CellDrawingFlag::InInterval, true},
        {CellDrawingFlag::ShownOutOfInterval, true},
        {CellDrawingFlag::ShapeOnly, true},
    };
    const QRectF cell(10.5, 10.5, 60, 40);
    for (const Case &c : cases) {
        QRectF answered;
        const QImage picture = renderOnWhite({80, 60}, QStringLiteral("DisplayStyleFlags%1").arg(c.flags.toInt()),
                                      [&](QPainter &painter) {
                                          answered = DisplayStyleDrawing(*style).drawInRect(painter, cell, c.flags,
                                                                                            CalendarDate(2008, 3, 12));
                                      });
        EXPECT_EQ(near(at(picture, 40, 30), Green), c.filled) << c.flags.toInt();
        EXPECT_EQ(answered, cell) << c.flags.toInt();
    }
}

TEST_F(StyleDrawingTest, ACellsGradientRunsAtTheStylesAngleAndThePreviewAlwaysFromTheBottomUp)
{
    style->setFillMode(DisplayStyle::GradientFill);
    style->setFillColor(Red);
    style->setFillEndColor(Blue);
    const QRectF cell(0, 0, 100, 100);
    struct Edges
    {
        QColor top, bottom, left, right;
    };
    const auto edges = [&](const QString &name, auto draw) {
        const QImage picture = renderOnWhite({100, 100}, name, draw);
        return Edges{at(picture, 50, 2), at(picture, 50, 97), at(picture, 2, 50), at(picture, 97, 50)};
    };
    const auto cellDrawing = [&](QPainter &painter) { DisplayStyleDrawing(*style).drawInRect(painter, cell); };

    style->setFillAngle(0);
    Edges seen = edges(QStringLiteral("DisplayStyleGradient0"), cellDrawing);
    EXPECT_TRUE(near(seen.top, Red, 20) && near(seen.bottom, Blue, 20)) << "angle 0 runs from the top down";
    EXPECT_EQ(seen.left, seen.right);

    style->setFillAngle(90);
    seen = edges(QStringLiteral("DisplayStyleGradient90"), cellDrawing);
    EXPECT_EQ(seen.top, seen.bottom);
    EXPECT_TRUE((near(seen.left, Red, 20) && near(seen.right, Blue, 20))
                || (near(seen.left, Blue, 20) && near(seen.right, Red, 20)));

    seen = edges(QStringLiteral("DisplayStylePreview"),
                 [&](QPainter &painter) { DisplayStyleDrawing(*style).drawBackgroundPreviewInRect(painter, cell); });
    EXPECT_TRUE(near(seen.bottom, Red, 20) && near(seen.top, Blue, 20)) << "the preview ignores the style's angle";
    EXPECT_EQ(seen.left, seen.right);

    style->setFillMode(DisplayStyle::SolidFill);
    const QImage solid = renderOnWhite({120, 120}, QStringLiteral("DisplayStylePreviewSolid"), [&](QPainter &painter) {
        DisplayStyleDrawing(*style).drawBackgroundPreviewInRect(painter, cell);
    });
    EXPECT_TRUE(near(at(solid, 99, 99), Red));
    EXPECT_TRUE(near(at(solid, 101, 50), Qt::white)) << "the preview keeps to its rectangle";
}

TEST_F(StyleDrawingTest, AnEventBarIsDrawnAsABarWithItsFrameWhateverTheShape)
{
    style->setFillMode(DisplayStyle::SolidFill);
    style->setFillColor(Green);
    style->setFrameColor(Red);
    style->setFrameThickness(2);
    const QRectF bar(10.5, 10.5, 80, 20);
    for (int shape : {DisplayStyle::RectangleShape, DisplayStyle::CircleShape}) {
        style->setShape(shape);
        QRectF answered;
        const QImage picture = renderOnWhite({100, 40}, QStringLiteral("DisplayStyleEventBar%1").arg(shape), [&](QPainter &p) {
            answered = DisplayStyleDrawing(*style).drawForEventInRect(p, bar, CellDrawingFlag::EventEndsInBar);
        });
        EXPECT_EQ(answered, bar);
        EXPECT_TRUE(near(at(picture, 14, 20), Green)) << "shape " << shape << ": filled end to end";
        EXPECT_TRUE(near(at(picture, 10, 20), Red, 60)) << "shape " << shape << ": a bar has no grid lines but its frame";
    }
}

// A bar's frame covers what a stroke of its outline over its fill would,
// whether the frame and the fill hide what is under them or not, and its
// silhouette (for its shadow) covers the shape and the frame's outer half as
// the stroke does: against Qt's stroker over the filled shape, at four pixels
// a point, the frame in colour and the silhouette in coverage.
TEST_F(StyleDrawingTest, AnEventBarsFrameAndSilhouetteCoverWhatAStrokeOfItsOutlineWould)
{
    style->setFillMode(DisplayStyle::SolidFill);
    style->setShape(DisplayStyle::RoundedRectangleShape);
    const QRectF bar(12.25, 12.5, 70, 22);
    const QList<FrameCase> cases{
        {"both ends rounded", 3, Red, 0.08f, EventBarEndFlags},
        {"square where it goes on", 6, Red, 0.08f, CellDrawingFlag::EventEndsInBar},
        {"square corners", 4, Red, 0, EventBarEndFlags},
        {"a thin line", 1, Red, 0.08f, EventBarEndFlags},
        {"a line thicker than the corners are round", 12, Red, 0.02f, EventBarEndFlags},
        {"a half-clear frame", 6, QColor(220, 0, 0, 100), 0.08f, EventBarEndFlags},
        {"a half-clear fill", 6, Red, 0.08f, EventBarEndFlags, QColor(0, 160, 0, 100)},
        {"a line thicker than the bar", 30, Red, 0.08f, EventBarEndFlags},
        {"no frame", 0, Red, 0.08f, EventBarEndFlags},
    };
    for (const FrameCase &each : cases) {
        SCOPED_TRACE(each.what);
        setFrame(*style, each);
        const DisplayStyleDrawing drawing(*style);
        const QPainterPath shape = drawing.eventPathInRect(bar, each.ends);
        const QImage framed = atFourPixelsAPoint(QImage::Format_ARGB32_Premultiplied, [&](QPainter &painter) {
            drawing.drawForEventInRect(painter, bar, each.ends);
        });
        const QImage stroked = atFourPixelsAPoint(QImage::Format_ARGB32_Premultiplied, [&](QPainter &painter) {
            fillUnderStrokedFrame(painter, shape, each.fill, each);
        });
        int largest = 0;
        qint64 total = 0;
        for (int y = 0; y < framed.height(); ++y)
            for (int x = 0; x < framed.width(); ++x) {
                const QRgb a = framed.pixel(x, y);
                const QRgb b = stroked.pixel(x, y);
                const int difference = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                largest = std::max(largest, difference);
                total += difference;
            }
        // A fifth of a pixel's coverage is 50 levels: the curves part by less
        // than a twentieth of a point here and there (where a thick line
        // rounds a small corner, Qt's stroker strays that far from the true
        // offset of the outline).
        EXPECT_LE(largest, 50) << "the frame: no pixel further than antialiasing takes it";
        EXPECT_LT(double(total) / (framed.width() * framed.height()), 0.25);

        const QImage silhouette = atFourPixelsAPoint(QImage::Format_Alpha8, [&](QPainter &painter) {
            drawing.drawEventSilhouetteInRect(painter, bar, each.ends);
        });
        const QImage covered = atFourPixelsAPoint(QImage::Format_Alpha8, [&](QPainter &painter) {
            fillUnderStrokedFrame(painter, shape, each.fill, each);
        });
        largest = 0;
        total = 0;
        int inside = 0;
        for (int y = 0; y < silhouette.height(); ++y)
            for (int x = 0; x < silhouette.width(); ++x) {
                const int level = silhouette.constScanLine(y)[x];
                const int difference = std::abs(level - int(covered.constScanLine(y)[x]));
                largest = std::max(largest, difference);
                total += difference;
                inside += level > 0;
            }
        EXPECT_LE(largest, 50) << "the silhouette: no pixel further than antialiasing takes it";
        EXPECT_LT(double(total) / (silhouette.width() * silhouette.height()), 0.25);
        EXPECT_GT(inside, 70 * 22 * 16 * 95 / 100) << "the shape at least";
    }
}
