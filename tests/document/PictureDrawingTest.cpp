/*
 * Draws pictures set on layout elements onto small in-memory pages, then checks both the pixels
 * and what drawing leaves on the picture: its scale, last rectangle and cache. An image is added
 * to the document, the name that returns is set on the element's picture, and drawing the element
 * finds the image by that name. Tests of the scale, last rectangle or cache therefore draw before
 * they read them. Setting a name can also place a picture without a draw, which the free placement
 * and event tests rely on.
 */
#include "LayoutFixture.h"

#include "elements/drawing/CalendarImagePainter.h"
#include "graphics/ImagePlacement.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "support/RenderOutput.h"

#include <QPainter>

namespace {

// 72 dots per inch, so that a picture's points are its pixels.
constexpr int DotsPerMeterAt72 = 2835;

// The resolution matters as much as the colour: 2835 dots per metre × 0.0254 is 72.009 dots per
// inch, so a 40 by 20 image measures 40 by 20 points to within rounding. The scales expected below
// count on it.
QImage solid(const QSize &size, const QColor &color)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(color);
    picture.setDotsPerMeterX(DotsPerMeterAt72);
    picture.setDotsPerMeterY(DotsPerMeterAt72);
    return picture;
}

// The margins let the pictures' (0, 200, 0) pass after some blending, while white fails on its red
// and blue, and a red-to-blue gradient fails for having no green.
bool isGreenish(const QColor &color)
{
    return color.green() > 150 && color.red() < 90 && color.blue() < 90;
}

// A new element of the fixture's layout (the 100-point square at (10.5,
// 10.5), its picture drawn in (10, 10, 100, 100)) drawn on a white page.
class PictureDrawingTest : public LayoutTest
{
protected:
    PictureDrawingTest()
    {
        item = newElement();
        picture = item->backgroundImage();
        settle();
    }

    // Use the returned name, not the one asked for: the mode loop adds a picture under the same
    // default name in each round.
    QString addPicture(const QImage &image, const QString &name = QStringLiteral("picture"))
    {
        return document.addPastedImage(image, name);
    }

    // The name is set while the picture still has its earlier mode. That order counts in free
    // placement, where naming a picture can rescale it.
    void show(const QImage &image, int mode)
    {
        picture->setName(addPicture(image));
        picture->setImageMode(mode);
    }

    // The element is drawn unselected, so no selection marks reach the sampled pixels. The default
    // page leaves about 20 white points beyond the element's right and bottom edges at 110.5,
    // where drawing outside the outline would show.
    QImage draw(const QString &name, const QSize &size = QSize(130, 130))
    {
        QImage page(size, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter painter(&page);
        item->draw(painter, ElementSelection::Unselected);
        painter.end();
        keepRendering(page, QStringLiteral("PictureDrawing_") + name);
        return page;
    }

    // A point of the element's own frame where the turned element shows it.
    QPoint onPage(const QPointF &inElement) const
    {
        return item->geometry().displayTransform().map(inElement).toPoint();
    }

    DisplayItem *item = nullptr;
    CalendarImage *picture = nullptr;
};

} // namespace

TEST_F(PictureDrawingTest, ATurnedElementShowsItsPictureInEachPlacementMode)
{
    item->setRotation(30);
    // Neither end of the gradient has any green, so a greenish pixel can only come from the
    // picture.
    item->setFillMode(DisplayItem::GradientFill);
    item->setFillColor(QColor(255, 0, 0));
    item->setFillEndColor(QColor(0, 0, 255));
    item->setFrameThickness(2);
    // Offsets of 5 put a freely placed picture's corner at (15, 15). The 40 by 20 picture then
    // reaches (35, 25) at half scale or (55, 35) at full scale, so (25, 20) is inside it and (60,
    // 60) outside either way.
    picture->setXOffset(5);
    picture->setYOffset(5);
    picture->setScale(0.5f);
    const QImage green = solid(QSize(40, 20), QColor(0, 200, 0));
    // Points in the element's own frame inside the placed picture and, where
    // the picture leaves room, outside it.
    const struct
    {
        // Centred, the 40 by 20 picture covers x 40 to 80 and y 50 to 70, so (60, 60) is in it and
        // (20, 60) is not. Fitted, it grows 2.5 times to 100 by 50 and covers y 35 to 85, which
        // takes in (15, 60) but not (60, 20).
        int mode;
        QPointF inside;
        std::optional<QPointF> outside;
    } cases[] = {
        {ImagePlacement::CenteredMode, {60, 60}, QPointF(20, 60)},
        {ImagePlacement::StretchedMode, {15, 95}, std::nullopt},
        {ImagePlacement::FreeMode, {25, 20}, QPointF(60, 60)},
        {ImagePlacement::TiledMode, {95, 95}, std::nullopt},
        {ImagePlacement::FittedMode, {15, 60}, QPointF(60, 20)},
        {ImagePlacement::MinXEdgeMode, {30, 60}, QPointF(90, 60)},
        {ImagePlacement::MaxXEdgeMode, {90, 60}, QPointF(30, 60)},
        {ImagePlacement::MinYEdgeMode, {60, 20}, QPointF(60, 100)},
        {ImagePlacement::MaxYEdgeMode, {60, 100}, QPointF(60, 20)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        show(green, c.mode);
        const QImage page = draw(QStringLiteral("mode_%1").arg(c.mode));
        EXPECT_TRUE(isGreenish(page.pixelColor(onPage(c.inside)))) << page.pixelColor(onPage(c.inside)).name().toStdString();
        if (c.outside) {
            EXPECT_FALSE(isGreenish(page.pixelColor(onPage(*c.outside))));
        }
        // Clipped to the turned outline, framed over it.
        EXPECT_EQ(page.pixelColor(13, 13), QColor(Qt::white));
        // Lightness is the mean of the largest and smallest colour component: 100 for the
        // picture's green and 255 for the white page, so a value under 80 at this corner rules out
        // both.
        EXPECT_LT(page.pixelColor(item->geometry().visPoints()[1].toPoint()).lightness(), 80);
    }
}

TEST_F(PictureDrawingTest, ThePictureAnswersWhereItGoesInARectangle)
{
    const QRectF box(10, 20, 100, 100);
    EXPECT_EQ(picture->imageRectInRect(box), QRectF()) << "no picture yet";
    show(solid(QSize(400, 200), QColor(0, 200, 0)), ImagePlacement::FittedMode);
    const QRectF placed = picture->imageRectInRect(box);
    EXPECT_EQ(placed, imageRectInRect(box, picture->nativeImageSize(), picture->placement()));
    // The tighter side decides: 100 / 400 is 0.25 and 100 / 200 is 0.5, so the picture shrinks to
    // a quarter, 100 by 50.
    EXPECT_NEAR(placed.width(), 100, 1e-9);
    EXPECT_NEAR(placed.height(), 50, 1e-9);
}

TEST_F(PictureDrawingTest, TilesRepeatFromTheRectanglesOriginAndTheClipCutsTheLast)
{
    QImage halves = solid(QSize(30, 10), QColor(220, 0, 0));
    for (int x = 15; x < 30; ++x)
        for (int y = 0; y < 10; ++y)
            halves.setPixelColor(x, y, QColor(0, 0, 220));
    show(halves, ImagePlacement::TiledMode);
    const QImage page = draw(QStringLiteral("tiled"));
    // Four columns from x = 10: red halves at 10, 40, 70 and 100.
    for (const int x : {15, 45, 75, 105})
        EXPECT_GT(page.pixelColor(x, 15).red(), 180) << x;
    // Blue halves start at 25, 55 and 85. At y = 25 these points lie in the second row of tiles,
    // so they check the repeat downwards too.
    for (const int x : {30, 60, 90})
        EXPECT_GT(page.pixelColor(x, 25).blue(), 180) << x;
    // Uncut, the fourth column's red half would run from 100 to 115 and colour this point; the
    // outline ends at 110.5.
    EXPECT_EQ(page.pixelColor(113, 15), QColor(Qt::white)) << "the fourth column is cut at the outline";
}

TEST_F(PictureDrawingTest, FittingModesStoreTheScaleTheyDrewAtWithoutAnUndoStep)
{
    show(solid(QSize(400, 200), QColor(0, 200, 0)), ImagePlacement::CenteredMode);
    settle();
    draw(QStringLiteral("fitted"));
    EXPECT_NEAR(picture->scale(), 0.25, 1e-3);
    // This is the whole box the picture was given, not the 100 by 50 it covers.
    EXPECT_EQ(picture->lastDrawRect(), QRectF(10, 10, 100, 100));

    picture->setName(addPicture(solid(QSize(40, 20), QColor(0, 200, 0)), QStringLiteral("small")));
    // Settled before drawing, so that a stale cache seen below can only come from the drawing.
    settle();
    QImage elsewhere(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&elsewhere);
    // The other way of drawing must store the scale as well. A 40 by 20 picture already fits the
    // box and is not enlarged, hence 1.
    item->fastDrawRect(painter, QRectF(), ElementSelection::Unselected, ElementDrawingCache::Output::Display);
    painter.end();
    EXPECT_EQ(picture->scale(), 1.0f) << "the native size";
    EXPECT_FALSE(item->redraw().cacheIsStale()) << "storing the scale asks for no redraw";
    settle();
    EXPECT_FALSE(undo()->canUndo());

    // Stretching 40 by 20 over 100 by 100 takes 2.5 across and 5 down, so there is no single scale
    // to store.
    picture->setImageMode(ImagePlacement::StretchedMode);
    picture->setScale(0.7f);
    settle();
    draw(QStringLiteral("stretched"));
    EXPECT_EQ(picture->scale(), 0.7f) << "other modes leave the scale alone";
}

TEST_F(PictureDrawingTest, TheCacheIsMadeOncePerSizeAndNotAtFullResolution)
{
    show(solid(QSize(40, 20), QColor(0, 200, 0)), ImagePlacement::CenteredMode);
    draw(QStringLiteral("cache_first"));
    // Qt gives an image a new key when its contents change, so an equal key later means the cache
    // was not made again.
    const qint64 first = picture->cacheImage().cacheKey();
    ASSERT_FALSE(picture->cacheImage().isNull());
    EXPECT_EQ(picture->cacheImage().deviceIndependentSize(), QSizeF(100, 100));
    draw(QStringLiteral("cache_again"));
    EXPECT_EQ(picture->cacheImage().cacheKey(), first) << "the same size reuses it";

    // Moving both right-hand points from 110.5 to 90.5 narrows the box from 100 to 80 points,
    // which the old cache no longer matches.
    item->geometry().setBasePoint(QPointF(90.5, 10.5), 2);
    item->geometry().setBasePoint(QPointF(90.5, 110.5), 4);
    draw(QStringLiteral("cache_narrower"));
    EXPECT_NE(picture->cacheImage().cacheKey(), first);
    EXPECT_EQ(picture->cacheImage().deviceIndependentSize(), QSizeF(80, 100));

    // Emptied first, so that a null cache after the next draws shows they made none.
    picture->clearCache();
    {
        // Held in a variable so that it lasts through the draw and ends with the block.
        const auto fullResolution = CalendarImage::forcingHighRezDrawing();
        EXPECT_TRUE(isGreenish(draw(QStringLiteral("full_resolution")).pixelColor(50, 60)));
    }
    EXPECT_TRUE(picture->cacheImage().isNull());
    layout->setCalendarPrinting(true);
    EXPECT_TRUE(isGreenish(draw(QStringLiteral("printing")).pixelColor(50, 60)));
    EXPECT_TRUE(picture->cacheImage().isNull()) << "printing draws the picture itself";
    layout->setCalendarPrinting(false);

    // Fills the cache again, so that finding it null below shows the unknown name dropped it.
    draw(QStringLiteral("cache_made"));
    picture->setName(QStringLiteral("not-in-the-document"));
    EXPECT_FALSE(isGreenish(draw(QStringLiteral("unknown")).pixelColor(50, 60)));
    EXPECT_TRUE(picture->cacheImage().isNull());
}

TEST_F(PictureDrawingTest, TheCacheKeepsThePicturesDetailAtTheScaleItIsShownAt)
{
    // A checkerboard of single pixels, the finest detail there is: any averaging of neighbours
    // would turn it grey.
    QImage checks = solid(QSize(100, 100), Qt::black);
    for (int y = 0; y < 100; ++y)
        for (int x = (y % 2); x < 100; x += 2)
            checks.setPixelColor(x, y, Qt::white);
    show(checks, ImagePlacement::StretchedMode);
    QImage page(QSize(260, 260), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&page);
    painter.scale(2, 2);
    CalendarImagePainter(*picture).drawImageInRect(painter, QRectF(10, 10, 100, 100));
    painter.end();
    // 100 points at the painter's scale of 2 need 200 pixels a side.
    EXPECT_EQ(picture->cacheImage().size(), QSize(200, 200));
    // Each picture pixel covers 2 x 2 page pixels: neighbours two apart differ.
    EXPECT_NE(page.pixelColor(40, 40), page.pixelColor(42, 40));
}

TEST_F(PictureDrawingTest, ANewLargerPictureInFreePlacementIsScaledToTheLastRectangle)
{
    item->geometry().setBasePoint(QPointF(210.5, 10.5), 2);
    item->geometry().setBasePoint(QPointF(210.5, 110.5), 4);
    show(solid(QSize(40, 20), QColor(0, 200, 0)), ImagePlacement::FreeMode);
    // This draw records the 200 by 100 rectangle that the new name below is scaled to, so it has
    // to come first.
    draw(QStringLiteral("free"), QSize(230, 130));
    EXPECT_EQ(picture->lastDrawRect(), QRectF(10, 10, 200, 100));
    EXPECT_EQ(picture->scale(), 1.0f);

    // No draw follows: setting the name alone works out the smaller of 200 / 400 and 100 / 400.
    picture->setName(addPicture(solid(QSize(400, 400), QColor(0, 0, 200)), QStringLiteral("large")));
    EXPECT_NEAR(picture->scale(), 0.25, 1e-3) << "fits 200 x 100";
}

TEST_F(PictureDrawingTest, AnEventsPictureIsFittedAndCentredInItsBox)
{
    auto *event = context()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    event->setupAfterInsert();
    event->setupAppearanceAfterInsert();
    calendar->addEventsObject(event);
    event->setImageWidth(50);
    event->setImageHeight(40);
    ASSERT_NE(event->displayStyle(), nullptr);
    auto *eventPicture = context()->insertNewObject<CalendarImage>(QStringLiteral("CalendarImage"));
    // Joining the picture to the event's style is what gives it an event, and so a box. It comes
    // before the name, because setting the name places the picture.
    eventPicture->setDayDisplayStyle(event->displayStyle());
    ASSERT_EQ(eventPicture->event(), event);
    eventPicture->setName(addPicture(solid(QSize(400, 200), QColor(0, 200, 0)), QStringLiteral("event")));
    // The smaller of 50 / 400 and 40 / 200 is 0.125, giving 50 by 25. That fills the width, and
    // the 15 points left in height are halved into an offset of 7.5.
    EXPECT_NEAR(eventPicture->scale(), 0.125, 1e-3);
    EXPECT_NEAR(eventPicture->xOffset(), 0, 0.05);
    EXPECT_NEAR(eventPicture->yOffset(), 7.5, 0.05);
    EXPECT_EQ(eventPicture->imageMode(), ImagePlacement::FreeMode);
}
