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
