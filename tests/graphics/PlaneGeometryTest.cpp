#include "HandlePointsFixture.h"
#include "graphics/PlaneGeometry.h"

#include <QtMath>

#include <gtest/gtest.h>

namespace {

constexpr qreal tolerance = 1e-9;

void expectNear(const QPointF &actual, const QPointF &expected, qreal within = tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), within);
    EXPECT_NEAR(actual.y(), expected.y(), within);
}

struct CrossingCase
{
    const char *label;
    QPointF a, b, c, d;
    QPointF point;
    SegmentCrossing crossing;
};

} // namespace

TEST(PlaneGeometryTest, LineIntersectionReportsWhereTheCrossingLies)
{
    const CrossingCase cases[] = {
        {"inside both", {0, 0}, {10, 0}, {5, -5}, {5, 5}, {5, 0}, SegmentCrossing::OnBoth},
        {"past the first's end", {0, 0}, {10, 0}, {15, -5}, {15, 5}, {15, 0}, SegmentCrossing::OnSecondOnly},
        {"before the second's start", {0, 0}, {10, 0}, {5, 1}, {5, 6}, {5, 0}, SegmentCrossing::OnFirstOnly},
        {"outside both", {0, 0}, {10, 0}, {15, 1}, {15, 6}, {15, 0}, SegmentCrossing::OnNeither},
        {"parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, {0, 0}, SegmentCrossing::Parallel},
        {"coincident", {0, 0}, {10, 0}, {2, 0}, {8, 0}, {0, 0}, SegmentCrossing::Parallel},
        {"a segment of no length", {3, 3}, {3, 3}, {0, 0}, {10, 10}, {0, 0}, SegmentCrossing::Parallel},
        // Ends: a crossing at a segment's end is on it, at its start off it.
        {"first's end on second's start", {0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 0}, SegmentCrossing::OnFirstOnly},
        {"first's start on second's middle", {0, 0}, {10, 0}, {0, -5}, {0, 5}, {0, 0}, SegmentCrossing::OnSecondOnly},
        {"both ends meet", {0, 0}, {10, 0}, {20, -10}, {10, 0}, {10, 0}, SegmentCrossing::OnBoth},
        {"slanted", {0, 0}, {4, 4}, {0, 4}, {4, 0}, {2, 2}, SegmentCrossing::OnBoth},
    };
    for (const CrossingCase &c : cases) {
        SCOPED_TRACE(c.label);
        SegmentCrossing crossing = SegmentCrossing(-1);
        expectNear(lineIntersection(c.a, c.b, c.c, c.d, &crossing), c.point);
        EXPECT_EQ(crossing, c.crossing);
        EXPECT_EQ(int(crossing), int(c.crossing));
        expectNear(lineIntersection(c.a, c.b, c.c, c.d), c.point);
    }
    EXPECT_EQ(int(SegmentCrossing::Parallel), 0);
    EXPECT_EQ(int(SegmentCrossing::OnFirstOnly), 1);
    EXPECT_EQ(int(SegmentCrossing::OnSecondOnly), 2);
    EXPECT_EQ(int(SegmentCrossing::OnBoth), 3);
    EXPECT_EQ(int(SegmentCrossing::OnNeither), 4);
}

TEST(PlaneGeometryTest, RectifiedRectHasTheElementsSizeAndItsInverseLaysItBackOnThePoints)
{
    const QRectF rects[] = {{10, 10, 100, 50}, {-40.5, 200.5, 31, 77}};
    for (const QRectF &rect : rects) {
        for (const qreal degrees : {0.0, 30.0, 90.0, 135.0, -60.0, 180.0}) {
            SCOPED_TRACE(testing::Message() << "rect " << rect.x() << "," << rect.y() << " turned " << degrees);
            const HandlePoints points = handlePoints(rect, degrees);
            EXPECT_NEAR(handleEdgeAngle(points), std::remainder(degrees, 360.0), 1e-9);
            expectNear(handleCenter(points), rect.center(), 1e-9);

            const QRectF flat = rectifedRectFromPoints(points);
            EXPECT_NEAR(flat.width(), rect.width(), 1e-9);
            EXPECT_NEAR(flat.height(), rect.height(), 1e-9);
            // The pivot is -c, not c: the centre lands at R(-angle)(2c) - c.
            const QPointF c = rect.center();
            expectNear(flat.center(), QTransform().rotate(-degrees).map(2 * c) - c, 1e-9);

            const QTransform back = unrectifyingTransform(points);
            expectNear(back.map(flat.topLeft()), points[0], 1e-9);
            expectNear(back.map(flat.topRight()), points[2], 1e-9);
            expectNear(back.map(flat.bottomRight()), points[4], 1e-9);
            expectNear(back.map(flat.bottomLeft()), points[6], 1e-9);
        }
    }
    // Unturned, the rectangle comes back as it was.
    EXPECT_EQ(rectifedRectFromPoints(handlePoints({10, 10, 100, 50}, 0)), QRectF(10, 10, 100, 50));
}
