#include "graphics/Region.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

using Rects = QList<QRectF>;

Region region(const Rects &rects)
{
    return Region::fromRects(rects);
}

} // namespace

TEST(RegionTest, OperationsGiveTheCanonicalRectangles)
{
    const QRectF big(0, 0, 30, 30);
    const QRectF small(10, 10, 10, 10);
    const struct
    {
        const char *label;
        Region result;
        Rects rects;
    } cases[] = {
        {"empty with empty", Region().united(Region()), {}},
        {"rect with empty", Region(big).united(Region()), {big}},
        {"side by side join", Region({0, 0, 10, 10}).united(Region({10, 0, 10, 10})), {{0, 0, 20, 10}}},
        {"stacked join", Region({0, 0, 10, 10}).united(Region({0, 10, 10, 10})), {{0, 0, 10, 20}}},
        {"half points join", Region({0.5, 0.5, 10, 10}).united(Region({10.5, 0.5, 5, 10})), {{0.5, 0.5, 15, 10}}},
        {"overlap", Region({0, 0, 10, 10}).united(Region({5, 5, 10, 10})),
         {{0, 0, 10, 5}, {0, 5, 15, 5}, {5, 10, 10, 5}}},
        {"nested union", Region(big).united(Region(small)), {big}},
        {"nested difference leaves a frame", Region(big).subtracted(Region(small)),
         {{0, 0, 30, 10}, {0, 10, 10, 10}, {20, 10, 10, 10}, {0, 20, 30, 10}}},
        {"inner minus outer", Region(small).subtracted(Region(big)), {}},
        {"nested intersection", Region(big).intersected(Region(small)), {small}},
        {"disjoint intersection", Region({0, 0, 10, 10}).intersected(Region({20, 0, 10, 10})), {}},
        {"touching intersection", Region({0, 0, 10, 10}).intersected(Region({10, 0, 10, 10})), {}},
        {"difference splits a band", Region({0, 0, 30, 10}).subtracted(Region({10, 0, 10, 10})),
         {{0, 0, 10, 10}, {20, 0, 10, 10}}},
        {"difference leaves one rectangle", Region({0, 0, 20, 10}).subtracted(Region({10, -5, 20, 30})),
         {{0, 0, 10, 10}}},
        {"difference with empty", Region(big).subtracted(Region()), {big}},
        {"intersection with empty", Region(big).intersected(Region()), {}},
        {"pieces that make a rectangle", region({{0, 0, 10, 5}, {0, 5, 4, 5}, {4, 5, 6, 5}}), {{0, 0, 10, 10}}},
        {"overlapping pieces", region({{0, 0, 10, 10}, {2, 2, 3, 3}, {5, 0, 10, 10}}), {{0, 0, 15, 10}}},
        {"frame filled back", Region(big).subtracted(Region(small)).united(Region(small)), {big}},
        {"no area adds nothing", region({{0, 0, 0, 10}, {0, 0, 10, -1}, {0, 0, 10, 10}}), {{0, 0, 10, 10}}},
        {"not finite adds nothing",
         region({{std::numeric_limits<qreal>::quiet_NaN(), 0, 5, 5}, {0, 0, std::numeric_limits<qreal>::infinity(), 5}}),
         {}},
        {"translated", Region(big).subtracted(Region(small)).translated({0.5, -1}),
         {{0.5, -1, 30, 10}, {0.5, 9, 10, 10}, {20.5, 9, 10, 10}, {0.5, 19, 30, 10}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.result.rects(), c.rects);
        EXPECT_EQ(c.result, region(c.rects));
        EXPECT_EQ(c.result.isEmpty(), c.rects.isEmpty());
        EXPECT_EQ(c.result.isRectangular(), c.rects.size() == 1);
    }
}

TEST(RegionTest, BoundsAndPointsAreHalfOpen)
{
    const Region frame = Region({0, 0, 30, 30}).subtracted(Region({10, 10, 10, 10}));
    EXPECT_EQ(frame.bounds(), QRectF(0, 0, 30, 30));
    EXPECT_EQ(region({{5, 0, 5, 5}, {0, 10, 3, 3}}).bounds(), QRectF(0, 0, 10, 13));
    EXPECT_TRUE(Region().bounds().isNull());

    const struct
    {
        QPointF point;
        bool inside;
    } cases[] = {
        {{0, 0}, true},      {{29.99, 29.99}, true}, {{30, 15}, false}, {{15, 30}, false}, {{15, 15}, false},
        {{10, 15}, false},   {{9.99, 15}, true},     {{20, 15}, true},  {{-0.01, 5}, false}, {{15, 9.99}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frame.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
    EXPECT_FALSE(Region().contains(QPointF(0, 0)));
}

// A text container scans 1-point columns: a column is free when the region
// holds all of it.
TEST(RegionTest, ContainsRectAcrossBands)
{
    const Region text = Region({0.5, 0.5, 100, 40}).subtracted(Region({60.5, 10.5, 20, 10}));
    const struct
    {
        QRectF column;
        bool free;
    } cases[] = {
        {{10.5, 5.5, 1, 14}, true},   // across the obstacle's bands, left of it
        {{60.5, 5.5, 1, 14}, false},  // into the obstacle
        {{59.5, 5.5, 1, 14}, true},   // touching its left edge
        {{80.5, 10.5, 1, 10}, true},  // touching its right edge
        {{60.5, 0.5, 1, 10}, true},   // right above it
        {{100, 5, 1, 5}, false},      // out past the right edge
        {{10.5, 35.5, 1, 10}, false}, // out past the bottom
        {{10.5, 5.5, 0, 10}, false},  // no area
    };
    for (const auto &c : cases)
        EXPECT_EQ(text.contains(c.column), c.free) << c.column.x() << "," << c.column.y();

    // Two bands with a gap between them hold no column across the gap.
    const Region gapped = region({{0, 0, 10, 5}, {0, 6, 10, 5}});
    EXPECT_FALSE(gapped.contains(QRectF(2, 2, 1, 6)));
    EXPECT_TRUE(gapped.contains(QRectF(2, 6, 1, 5)));
}

// A text container looks at the band of one line: what of the region lies in
// it, and where the region covers the band's whole height.
TEST(RegionTest, BandsOfALine)
{
    const Region text = Region({0, 0, 100, 40}).subtracted(Region({60, 10, 20, 10}));
    const struct
    {
        const char *label;
        QRectF band;
        QRectF bounds;
        Rects spanning;
    } cases[] = {
        {"above the obstacle", {0, 0, 100, 10}, {0, 0, 100, 10}, {{0, 0, 100, 10}}},
        {"across its top", {0, 5, 100, 10}, {0, 5, 100, 10}, {{0, 5, 60, 10}, {80, 5, 20, 10}}},
        {"beside it", {0, 10, 100, 10}, {0, 10, 100, 10}, {{0, 10, 60, 10}, {80, 10, 20, 10}}},
        {"inside it", {62, 12, 10, 5}, {}, {{0, 12, 60, 5}, {80, 12, 20, 5}}},
        {"half past the bottom", {0, 35, 100, 10}, {0, 35, 100, 5}, {}},
        {"wider than the region", {-50, 25, 200, 5}, {0, 25, 100, 5}, {{0, 25, 100, 5}}},
        {"below it", {0, 40, 100, 10}, {}, {}},
        {"no height", {0, 5, 100, 0}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(text.boundsWithin(c.band), c.bounds);
        EXPECT_EQ(text.boundsWithin(c.band), text.intersected(Region(c.band)).bounds());
        EXPECT_EQ(text.rectsSpanning(c.band.top(), c.band.bottom()), c.spanning);
    }
    // Spanning looks at the whole width; a gap between two bands leaves
    // nothing spanning across it.
    EXPECT_TRUE(region({{0, 0, 10, 5}, {0, 6, 10, 5}}).rectsSpanning(2, 8).isEmpty());
}

TEST(RegionTest, FromIntegerRegionKeepsItsCoverage)
{
    QRegion pixels(0, 0, 10, 10);
    pixels += QRect(10, 0, 5, 10);
    pixels += QRect(20, 20, 2, 2);
    EXPECT_EQ(Region::fromRegion(pixels).rects(), Rects({{0, 0, 15, 10}, {20, 20, 2, 2}}));
    EXPECT_TRUE(Region::fromRegion(QRegion()).isEmpty());
}
