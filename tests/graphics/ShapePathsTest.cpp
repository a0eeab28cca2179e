/*
 * Checks path builders from two sides: by filling a path into a picture and probing chosen points
 * for coverage, and by reading path elements and bounds directly. Tables pair a shape with its
 * probes, so a new shape is one more row; the loops below them do the rendering and comparing.
 * Builders that take a rectangle get a finished path in their row, while builders that take handle
 * points get a function, because their path has to be made again for each turn. The remaining
 * tests pin start points, limits on stored values, copying transforms and the conversion of paths
 * to hit regions.
 */
#include "HandlePointsFixture.h"
#include "PathProbe.h"
#include "support/RenderOutput.h"

#include "graphics/HitRegion.h"
#include "graphics/PointShapePaths.h"
#include "graphics/ShapePaths.h"
#include "graphics/TangentArc.h"

#include <QLineF>
#include <QPainterPathStroker>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Coordinates are the picture's own, except in the test with turned elements, where they count
// from the element's top-left corner and are mapped before use.
struct Probe
{
    QPointF at;
    bool inside;
};

// A miss is reported without stopping, so one run shows each probe that is off. The message holds
// coordinates alone; the caller's SCOPED_TRACE has to name the shape.
void expectProbes(const QImage &picture, const QList<Probe> &probes)
{
    for (const Probe &probe : probes) {
        EXPECT_EQ(isCovered(picture, probe.at), probe.inside)
            << "at " << probe.at.x() << "," << probe.at.y();
    }
}

// Suits paths of straight lines. A curve would add its two control points to the list as if they
// were vertices.
QList<QPointF> vertices(const QPainterPath &path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

} // namespace

TEST(TangentArcTest, RoundsTheCornerBetweenItsTangentPoints)
{
    QPainterPath path(QPointF(0, 0));
    // The corner is a right angle, so the tangent points lie 20 / tan(45°) = 20 from it on each
    // leg: (80, 0) and (100, 20), with the circle's centre at (80, 20).
    appendArcFromPoint(path, {100, 0}, {100, 100}, 20);
    EXPECT_EQ(path.elementAt(1), QPointF(80, 0)); // straight to the first tangent point
    EXPECT_NEAR(path.currentPosition().x(), 100, 1e-9);
    EXPECT_NEAR(path.currentPosition().y(), 20, 1e-9);
    // Every point of the arc is the radius away from the circle's centre.
    for (const QPointF &point : path.toFillPolygon()) {
        // The polygon also holds the straight run from (0, 0) to (80, 0), which is not on the
        // circle. The tolerance of 0.05 allows for the arc being a flattened Bézier curve.
        if (point.x() > 80) {
            EXPECT_NEAR(QLineF(point, QPointF(80, 20)).length(), 20, 0.05);
        }
    }

    // An acute corner: the tangent points lie r / tan(half angle) from it.
    QPainterPath acute(QPointF(0, 0));
    appendArcFromPoint(acute, {100, 0}, {0, 100}, 10);
    // The legs from (100, 0) to (0, 0) and to (0, 100) enclose 45°, so the half angle is 22.5°, or
    // pi / 8. That gives 10 / 0.4142 = 24.14, and the first tangent point lies near (75.86, 0).
    const qreal along = 10 / std::tan(M_PI / 8);
    EXPECT_NEAR(acute.elementAt(1).x, 100 - along, 1e-9);
    EXPECT_NEAR(QLineF(acute.currentPosition(), QPointF(100, 0)).length(), along, 1e-9);
}

TEST(TangentArcTest, CornersWithoutRoomGoStraightToTheCorner)
{
    // In these cases there is no usable radius, or the legs are in line or have no length, so no
    // circle can touch both legs at a finite distance. The path must still reach the corner, or
    // whatever is appended next would start from the wrong place.
    const struct
    {
        const char *label;
        QPointF corner, toward;
        qreal radius;
    } cases[] = {
        {"radius 0", {100, 0}, {100, 100}, 0},
        {"negative radius", {100, 0}, {100, 100}, -5},
        {"straight on", {100, 0}, {200, 0}, 10},
        {"folded back", {100, 0}, {50, 0}, 10},
        {"toward is the corner", {100, 0}, {100, 0}, 10},
        {"corner is the current point", {0, 0}, {100, 100}, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QPainterPath path(QPointF(0, 0));
        appendArcFromPoint(path, c.corner, c.toward, c.radius);
        EXPECT_EQ(path.currentPosition(), c.corner);
        // One element is the starting move and a second the line to the corner. The count may stay
        // at 1 when the corner is the current point, since a line of no length can be left out.
        EXPECT_LE(path.elementCount(), 2); // no arc
    }
    // An empty path has no current point and so no incoming leg to round from; it must still end
    // up at the corner.
    QPainterPath empty;
    appendArcFromPoint(empty, {5, 6}, {10, 10}, 3);
    EXPECT_EQ(empty.currentPosition(), QPointF(5, 6));
}

TEST(ShapePathsTest, ShapesInARectangleCoverWhatTheyShould)
{
    const QRectF wide(0, 0, 100, 50);
    const QRectF square(0, 0, 100, 100);
    // Probes sit close to either side of an outline. For a corner of radius 10 centred on (10,
    // 10), the point (1, 1) is 12.7 away and outside, while (4, 4) is 8.5 away and inside. The
    // circle's (50, 21) and (50, 19) are 29 and 31 from its centre. The star's lowest inner vertex
    // is at (50, 75), which leaves (50, 97) uncovered between two tips.
    const struct
    {
        const char *name;
        QPainterPath path;
        QList<Probe> probes;
    } shapes[] = {
        {"round rect", roundRectPath(wide, 10),
         {{{50, 25}, true}, {{1, 1}, false}, {{98, 48}, false}, {{1, 25}, true}, {{50, 1}, true}, {{4, 4}, true}}},
        {"round rect, counter-clockwise", roundRectPath(wide, 10, PathDirection::Counterclockwise),
         {{{50, 25}, true}, {{1, 1}, false}, {{98, 48}, false}, {{4, 4}, true}}},
        {"round right side only", roundRectPath(wide, 10, RoundMaxXSide),
         {{{0.5, 0.5}, true}, {{0.5, 49.5}, true}, {{99, 1}, false}, {{99, 49}, false}, {{50, 25}, true}}},
        {"round top corners only", roundRectPath(wide, 10, RoundMinYSide),
         {{{1, 1}, false}, {{99, 1}, false}, {{0.5, 49.5}, true}, {{99.5, 49.5}, true}}},
        {"square corners", roundRectPath(wide, 10, RoundedCorners()),
         {{{0.5, 0.5}, true}, {{99.5, 0.5}, true}, {{0.5, 49.5}, true}, {{99.5, 49.5}, true}}},
        {"circle", circleCenteredAtPoint({50, 50}, 30),
         {{{50, 50}, true}, {{50, 21}, true}, {{75, 75}, false}, {{50, 19}, false}}},
        {"rectangle", ovBezierPathWithRect(wide), {{{0.5, 0.5}, true}, {{99.5, 49.5}, true}, {{50, 51}, false}}},
        {"diamond", diamondPathInRect(wide),
         {{{50, 25}, true}, {{50, 2}, true}, {{2, 25}, true}, {{10, 10}, false}, {{90, 40}, false}}},
        {"heart", heartPathInRect(square),
         {{{50, 60}, true}, {{50, 25}, false}, {{50, 90}, false}, {{30, 30}, true}, {{70, 30}, true},
          {{5, 80}, false}}},
        {"star", starPathInRect(square, 5, 0.5),
         {{{50, 50}, true}, {{50, 3}, true}, {{50, 97}, false}, {{80, 15}, false}, {{95, 35}, true}}},
    };
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QImage picture = filledPath(shape.path, {100, 100});
        keepRendering(picture, QStringLiteral("shape %1").arg(QLatin1String(shape.name)));
        expectProbes(picture, shape.probes);
    }
}

TEST(ShapePathsTest, ShapesStartWhereTheirCallersExpect)
{
    const QPainterPath round = roundRectPath({0, 0, 100, 50}, 10);
    // The start is one radius in from the left on the edge at y = 50. With just the right side
    // rounded it moves to (0, 10), still one radius along its edge although that corner is square.
    EXPECT_EQ(round.elementAt(0), QPointF(10, 50));
    EXPECT_EQ(round.boundingRect(), QRectF(0, 0, 100, 50));
    EXPECT_EQ(roundRectPath({0, 0, 100, 50}, 10, RoundMaxXSide).elementAt(0), QPointF(0, 10));
    EXPECT_EQ(ovBezierPathWithRect({0, 0, 100, 50}).elementAt(0), QPointF(0, 50));
    EXPECT_EQ(diamondPathInRect({0, 0, 100, 50}).elementAt(0), QPointF(50, 0));

    const QPainterPath heart = heartPathInRect({0, 0, 100, 100});
    // The heart begins at its lower tip. A cubic curve takes three elements, two control points
    // and an end, so element 3 is the end of the first curve: the notch between the lobes.
    EXPECT_EQ(heart.elementAt(0), QPointF(50, 85));
    EXPECT_EQ(heart.elementAt(3), QPointF(50, 30));
    EXPECT_EQ(realBounds(heart).left(), -25); // the control points reach beyond the sides
    EXPECT_EQ(realBounds(heart).right(), 125);
}

TEST(ShapePathsTest, ASideRoundedRectangleStrokesNoFurtherThanHalfItsPen)
{
    // A mitred join on a doubled-back or zero-length segment would shoot a
    // spike out of the bar.
    const QRectF bar(10, 10, 80, 20);
    QPainterPathStroker pen;
    // A pen 2 wide reaches 1 to each side of the outline, hence the margin of 1 below plus a
    // little for rounding. The generous mitre limit lets a spike show; a low one would bevel it
    // off and hide the error.
    pen.setWidth(2);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Radius 10 is half the bar's height of 20, so the two arcs of a rounded side meet and the
    // straight piece between them shrinks to nothing. Radius 0 does the same to the arcs
    // themselves. These are the inputs that can yield zero-length segments.
    for (qreal radius : {0.0, 10.0})
        for (RoundedCorners corners : {RoundedCorners(), RoundMinXSide, RoundMaxXSide, RoundMinXSide | RoundMaxXSide}) {
            const QRectF stroked = pen.createStroke(roundRectPath(bar, radius, corners)).boundingRect();
            EXPECT_TRUE(bar.adjusted(-1.001, -1.001, 1.001, 1.001).contains(stroked))
                << "radius " << radius << ", corners " << corners.toInt() << ": " << stroked.x() << " "
                << stroked.y() << " " << stroked.width() << " " << stroked.height();
        }
}

TEST(ShapePathsTest, StarAlternatesOuterAndInnerPointsAndHasAtLeastThree)
{
    const QList<QPointF> star = vertices(starPathInRect({0, 0, 100, 100}, 5, 0.5));
    // Has to stop the test on failure, because the loop below indexes the first ten vertices.
    ASSERT_EQ(star.size(), 11); // ten vertices and back to the first
    EXPECT_EQ(star.first(), QPointF(50, 0));
    EXPECT_EQ(star.last(), star.first());
    // Even vertices lie on the outer radius, 50, and odd ones on the inner radius, 0.5 * 50 = 25.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(QLineF(star[i], QPointF(50, 50)).length(), i % 2 == 0 ? 50 : 25, 1e-9) << "vertex " << i;

    const QPainterPath triangle = starPathInRect({0, 0, 100, 100}, 3, 0.5);
    // Counts below three are raised to three, by the builder for a rectangle and by the one for
    // handle points alike.
    for (const int tooFew : {2, 0, -4}) {
        EXPECT_EQ(vertices(starPathInRect({0, 0, 100, 100}, tooFew, 0.5)), vertices(triangle)) << tooFew;
        EXPECT_EQ(vertices(starPathWithPoints(handlePoints({0, 0, 100, 100}, 0), tooFew, 0.5)), vertices(triangle));
    }
}

TEST(ShapePathsTest, StoredShapeParametersAreBoundedForDamagedDocuments)
{
    struct Star
    {
        float parameter;
        int points;
    };
    // The count is ten times the parameter with the fraction dropped (0.55 gives 5, not 6), held
    // between 0 and 100. Infinity ends at the upper bound, negative values and NaN at 0. A count
    // of 0 still draws, since the star builders raise it to three.
    const Star stars[] = {
        {0.55f, 5},
        {0.6f, 6},
        {0.7f, 7}, // counted in the float it is stored as: 6.9999998 in double precision
        {0.0f, 0},
        {-2.0f, 0},
        {1e9f, 100},
        {std::numeric_limits<float>::infinity(), 100},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Star &s : stars)
        EXPECT_EQ(starPointCountForParameter(s.parameter), s.points) << "parameter " << s.parameter;

    struct Corner
    {
        QSizeF size;
        qreal radius;
        qreal limited;
    };
    // The limit is half the shorter side: 100 x 30 allows 15, and a side of 0 allows none. A
    // negative radius becomes 0, but NaN becomes the limit, not 0.
    const Corner corners[] = {
        {{100, 60}, 8, 8},
        {{100, 30}, 100, 15},
        {{40, 40}, 20, 20},
        {{100, 30}, -5, 0},
        {{100, 30}, std::numeric_limits<qreal>::quiet_NaN(), 15},
        {{0, 30}, 5, 0},
    };
    for (const Corner &c : corners)
        EXPECT_EQ(limitedCornerRadius(c.size, c.radius), c.limited) << "radius " << c.radius;
}

TEST(ShapePathsTest, FlipsAndInsetsMakeNewPaths)
{
    QPainterPath above;
    above.addRect(10, 5, 20, 10);
    // The flip mirrors about the line y = 0, not about the path's own middle: y from 5 to 15
    // becomes -15 to -5. The horizontal flip does likewise about x = 0.
    const QPainterPath below = bezierPathFlippedVertically(above);
    EXPECT_EQ(below.boundingRect(), QRectF(10, -15, 20, 10));
    EXPECT_EQ(bezierPathFlippedHorizontally(above).boundingRect(), QRectF(-30, 5, 20, 10));
    EXPECT_EQ(above.boundingRect(), QRectF(10, 5, 20, 10)); // not flipped in place

    const QPainterPath rect = ovBezierPathWithRect({0, 0, 100, 50});
    // The inset is taken from both sides, so the width becomes 100 - 2 * 10 = 80 and the height 50
    // - 2 * 5 = 40.
    EXPECT_EQ(bezierPathInsetByX(rect, 10, 5).boundingRect(), QRectF(10, 5, 80, 40));
    QPainterPath line(QPointF(0, 10));
    line.lineTo(100, 10);
    EXPECT_EQ(bezierPathInsetByX(line, 10, 5).boundingRect(), QRectF(10, 10, 80, 0)); // flat height left alone
}

// The same probes, given in the element's unturned frame, must hold on the
// turned element: each shape lands on its points whatever the turn.
TEST(ShapePathsTest, ShapesOnPointsFollowTheElementsTurn)
{
    // The centre is (100, 100) and a corner is about 72 away from it, so the element stays inside
    // the 200 x 200 picture at whatever angle it is turned.
    const QRectF element(40, 60, 120, 80);
    const struct
    {
        const char *name;
        std::function<QPainterPath(const HandlePoints &)> make;
        QList<Probe> probes; // relative to the element's top-left
    } shapes[] = {
        {"polygon", pathWithPoints, {{{60, 40}, true}, {{2, 2}, true}, {{118, 78}, true}, {{-2, 40}, false}}},
        {"diamond", diamondPathWithPoints,
         {{{60, 40}, true}, {{60, 3}, true}, {{3, 40}, true}, {{10, 10}, false}, {{110, 70}, false}}},
        {"round rect", [](const HandlePoints &p) { return roundRectPathWithPoints(p, 15); },
         {{{60, 40}, true}, {{2, 2}, false}, {{118, 78}, false}, {{6, 6}, true}, {{2, 40}, true}}},
        {"star", [](const HandlePoints &p) { return starPathWithPoints(p, 5, 0.5); },
         {{{60, 40}, true}, {{60, 2}, true}, {{2, 2}, false}, {{60, 78}, false}}},
        {"heart", heartPathWithPoints, {{{60, 45}, true}, {{60, 20}, false}, {{60, 76}, false}, {{30, 25}, true}}},
        {"oval", ovalPathWithPoints, {{{60, 40}, true}, {{3, 40}, true}, {{60, 3}, true}, {{5, 5}, false}}},
    };
    for (const qreal degrees : {0.0, 30.0, 90.0, 135.0}) {
        // Points and transform must come from the same rectangle and angle; otherwise the probes
        // would be turned differently from the shape.
        const HandlePoints points = handlePoints(element, degrees);
        const QTransform turn = turnAboutCenter(element, degrees);
        for (const auto &shape : shapes) {
            SCOPED_TRACE(testing::Message() << shape.name << " turned " << degrees);
            const QImage picture = filledPath(shape.make(points), {200, 200});
            keepRendering(picture, QStringLiteral("points %1 %2").arg(QLatin1String(shape.name)).arg(degrees));
            QList<Probe> turned;
            // The offset to the top-left corner comes before the turn, because the transform works
            // on picture coordinates. At 0 degrees the probe (60, 3) simply becomes (100, 63).
            for (const Probe &probe : shape.probes)
                turned.append({turn.map(element.topLeft() + probe.at), probe.inside});
            expectProbes(picture, turned);
        }
    }
}

TEST(ShapePathsTest, RoundRectOnPointsLimitsTheRadiusToHalfTheShorterSide)
{
    const QRectF element(10, 10, 40, 20);
    // The radius asked for is 30, but half the shorter side, 20 / 2 = 10, is what may be used.
    // Unlimited arcs would overlap and push the outline beyond the element.
    const QPainterPath path = roundRectPathWithPoints(handlePoints(element, 0), 30);
    EXPECT_NEAR(path.boundingRect().left(), 10, 1e-9);
    EXPECT_NEAR(path.boundingRect().right(), 50, 1e-9);
    const QImage picture = filledPath(path, {60, 40});
    // Radius 10: the short sides are half circles touching their middles.
    expectProbes(picture, {{{10.5, 20}, true}, {{49.5, 20}, true}, {{11, 11}, false}, {{30, 10.5}, true}});

    // A flat element keeps square corners through its points.
    const QPainterPath flat = roundRectPathWithPoints(handlePoints({10, 10, 40, 0}, 0), 8);
    // With no height the limit is 0, and the outline collapses to a line that keeps its place and
    // width.
    EXPECT_EQ(flat.boundingRect(), QRectF(10, 10, 40, 0));
}

TEST(ShapePathsTest, HitRegionCoversTheSubpathsOnWholePixels)
{
    QPainterPath path;
    path.addRect(10.7, 20.2, 30, 40);
    path.addEllipse(QPointF(100, 100), 20, 20);
    // Edges are cut to whole pixels: the rectangle's left edge 10.7 becomes 10 and its right edge
    // 40.7 becomes 40, so x = 41 is out. For the ellipse, (117, 117) is inside the bounds but 24
    // from the centre, which shows that the region follows the curve and not its bounding box.
    const QRegion region = copyRegionFromBezierPath(path);
    EXPECT_TRUE(region.contains(QPoint(10, 20))); // truncated toward zero
    EXPECT_TRUE(region.contains(QPoint(39, 59)));
    EXPECT_FALSE(region.contains(QPoint(41, 40)));
    EXPECT_TRUE(region.contains(QPoint(100, 100)));
    EXPECT_FALSE(region.contains(QPoint(117, 117)));

    // The point (70, 70) lies between the two subpaths and must stay uncovered, so the shape is
    // not one box around both.
    const Region shape = copyShapeFromBezierPath(path);
    EXPECT_TRUE(shape.contains(QPointF(25.5, 40.5)));
    EXPECT_TRUE(shape.contains(QPointF(100.5, 100.5)));
    EXPECT_FALSE(shape.contains(QPointF(70, 70)));
    EXPECT_EQ(shape, Region::fromRegion(region));

    QPainterPath farAway;
    // These coordinates are far beyond what a QRegion's int can hold. The test asks that the call
    // gets through and makes no claim about the region it returns.
    farAway.addRect(1e12, 1e12, 10, 10);
    EXPECT_NO_FATAL_FAILURE(copyRegionFromBezierPath(farAway));
}
