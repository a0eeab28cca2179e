#include "graphics/KeptOutlineSilhouette.h"

#include <gtest/gtest.h>

namespace {

QPainterPath roundedBox(const QRectF &rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, 8, 8);
    return path;
}

} // namespace

// An element's outline painted for each page of a PDF while the element stays
// put: the very same mask each time, and a mask painted afresh for any change
// to the outline, its frame, its place or the detail.
TEST(KeptOutlineSilhouetteTest, GivesTheSameMaskAgainUntilWhatItIsPaintedFromChanges)
{
    const KeptOutlineSilhouette::Outline outline{roundedBox(QRectF(10, 10, 80, 50)), std::nullopt, QPoint(4, 4),
                                                 QSize(50, 35), 0.5};
    KeptOutlineSilhouette kept;
    const QImage first = kept.silhouetteOf(outline);
    ASSERT_EQ(first.format(), QImage::Format_Alpha8);
    EXPECT_EQ(first.pixelColor(23, 15).alpha(), 255) << "inside";
    EXPECT_EQ(first.pixelColor(2, 15).alpha(), 0) << "outside, with no frame";
    EXPECT_EQ(kept.silhouetteOf(outline).cacheKey(), first.cacheKey());

    auto framed = outline;
    framed.frame = QPen(Qt::black, 6);
    auto moved = outline;
    moved.path.translate(3, 0);
    auto elsewhere = outline;
    elsewhere.origin = QPoint(0, 4);
    auto finer = outline;
    finer.detail = 1;
    finer.pixels = QSize(100, 70);
    const struct
    {
        const char *change;
        KeptOutlineSilhouette::Outline outline;
    } cases[] = {{"a frame", framed}, {"the outline moved", moved}, {"another place", elsewhere}, {"finer", finer}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        const QImage painted = kept.silhouetteOf(c.outline);
        EXPECT_NE(painted, first);
        EXPECT_EQ(painted, KeptOutlineSilhouette().silhouetteOf(c.outline)) << "as painted afresh";
        EXPECT_EQ(kept.silhouetteOf(c.outline).cacheKey(), painted.cacheKey());
    }
    EXPECT_GT(kept.silhouetteOf(framed).pixelColor(2, 15).alpha(), 0) << "the frame's outer half";
    EXPECT_EQ(kept.silhouetteOf(outline), first);
}

// The shadow of an outline is cast with the outline painted straight into the
// shadow's mask: as the shadow of the outline's own mask, given again until
// the outline or the shadow changes.
TEST(KeptOutlineSilhouetteTest, CastsTheShadowItsMaskWouldCastAndKeepsIt)
{
    KeptOutlineSilhouette::Outline outline{roundedBox(QRectF(10.25, 10.5, 80, 50)), QPen(Qt::black, 3), QPoint(4, 4),
                                           QSize(100, 70), 1};
    const DropShadow shadow({3, 4}, 5, QColor(0, 0, 0, 100));
    KeptOutlineSilhouette kept;
    const QImage cast = kept.shadowOf(outline, shadow);
    EXPECT_EQ(cast, shadow.castBy(KeptOutlineSilhouette().silhouetteOf(outline)));
    EXPECT_EQ(kept.shadowOf(outline, shadow).cacheKey(), cast.cacheKey());

    // Painted in the outline's own pixels only: a frame reaching past them
    // casts nothing from there.
    auto cut = outline;
    cut.frame = QPen(Qt::black, 40);
    EXPECT_EQ(kept.shadowOf(cut, shadow), shadow.castBy(KeptOutlineSilhouette().silhouetteOf(cut)));

    const DropShadow darker({3, 4}, 5, QColor(0, 0, 0, 200));
    const QImage again = kept.shadowOf(outline, darker);
    EXPECT_NE(again.cacheKey(), cast.cacheKey());
    EXPECT_EQ(again, darker.castBy(KeptOutlineSilhouette().silhouetteOf(outline)));
}
