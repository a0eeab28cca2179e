#include "graphics/ImagePlacement.h"

#include <gtest/gtest.h>

namespace {

const QSizeF wide(400, 200);
const QRectF smallBox(10, 20, 100, 100);
const QRectF largeBox(10, 20, 500, 500);

ImagePlacement inMode(int mode)
{
    return {mode, QPointF(5, 5), 0.5};
}

} // namespace

// The placement table for a picture larger than its rectangle and for the
// same picture in a rectangle larger than itself.
TEST(ImagePlacementTest, EachModePlacesAPictureLargerAndSmallerThanItsRectangle)
{
    const struct
    {
        int mode;
        QRectF inSmall;
        QRectF inLarge;
    } cases[] = {
        {ImagePlacement::CenteredMode, {10, 45, 100, 50}, {60, 170, 400, 200}},
        {ImagePlacement::StretchedMode, smallBox, largeBox},
        {ImagePlacement::FreeMode, {15, 25, 200, 100}, {15, 25, 200, 100}},
        {ImagePlacement::TiledMode, smallBox, largeBox},
        {ImagePlacement::FittedMode, {10, 45, 100, 50}, {10, 145, 500, 250}},
        {ImagePlacement::MinXEdgeMode, {10, 45, 100, 50}, {10, 170, 400, 200}},
        {ImagePlacement::MaxXEdgeMode, {10, 45, 100, 50}, {110, 170, 400, 200}},
        {ImagePlacement::MinYEdgeMode, {10, 20, 100, 50}, {60, 20, 400, 200}},
        {ImagePlacement::MaxYEdgeMode, {10, 70, 100, 50}, {60, 320, 400, 200}},
        {7, {10, 20, 100, 50}, {60, 20, 400, 200}}, // unknown: against the MinY edge
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(imageRectInRect(smallBox, wide, inMode(c.mode)), c.inSmall);
        EXPECT_EQ(imageRectInRect(largeBox, wide, inMode(c.mode)), c.inLarge);
    }
}

TEST(ImagePlacementTest, FittedSidesAreWholePointsAndAPictureWithoutAreaGoesNowhere)
{
    // 300 x 100 into 100 x 100: factor 1/3, 33.33 high, rounded to 33.
    EXPECT_EQ(imageRectInRect(QRectF(0, 0, 100, 100), QSizeF(300, 100), inMode(ImagePlacement::FittedMode)),
              QRectF(0, 33.5, 100, 33));
    EXPECT_TRUE(imageRectInRect(smallBox, QSizeF(0, 10), inMode(ImagePlacement::StretchedMode)).isNull());
    EXPECT_TRUE(placeImageInRect(smallBox, QSizeF(10, -1), inMode(ImagePlacement::FittedMode)).rect.isNull());
}

// Drawing puts a fitting mode's picture on whole points and reports the
// factor it drew at; the other modes report none.
TEST(ImagePlacementTest, DrawingRoundsTheOriginDownAndReportsTheFactorUsed)
{
    const QRectF box(0.5, 0.5, 101, 101);
    const PlacedImage centred = placeImageInRect(box, QSizeF(40, 20), inMode(ImagePlacement::CenteredMode));
    EXPECT_EQ(centred.rect, QRectF(31, 41, 40, 20)); // from (31.0, 41.0) exactly
    EXPECT_EQ(centred.usedScale, 1.0);

    const PlacedImage fitted = placeImageInRect(smallBox, wide, inMode(ImagePlacement::CenteredMode));
    EXPECT_EQ(fitted.rect, QRectF(10, 45, 100, 50));
    EXPECT_EQ(fitted.usedScale, 0.25);

    const PlacedImage odd = placeImageInRect(QRectF(0, 0, 100, 101), QSizeF(10, 10), inMode(ImagePlacement::MinXEdgeMode));
    EXPECT_EQ(odd.rect.topLeft(), QPointF(0, 45)); // 45.5 rounded down

    for (const int mode : {ImagePlacement::StretchedMode, ImagePlacement::FreeMode}) {
        SCOPED_TRACE(mode);
        const PlacedImage placed = placeImageInRect(smallBox, wide, inMode(mode));
        EXPECT_EQ(placed.rect, imageRectInRect(smallBox, wide, inMode(mode)));
        EXPECT_FALSE(placed.usedScale);
    }
    const PlacedImage tile = placeImageInRect(smallBox, QSizeF(30, 10), inMode(ImagePlacement::TiledMode));
    EXPECT_EQ(tile.rect, QRectF(10, 20, 30, 10)) << "the first tile";
    EXPECT_FALSE(tile.usedScale);
}
