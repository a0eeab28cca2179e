#include "DisplayItemFixture.h"

#include "elements/drawing/CacheLayerBox.h"
#include "support/RenderOutput.h"

#include <QPainter>

namespace {

const QSize CachePageSize(140, 140);

// Drawn as the page view draws elements, at actual size unless zoomed, on
// its own: without a layout the element counts as shown at actual size.
class ElementDrawingCacheTest : public DisplayItemTest
{
protected:
    ElementDrawingCacheTest()
    {
        item->setFillColor(QColor(40, 120, 200));
        item->setFrameColor(QColor(20, 20, 20));
        item->setFrameThickness(3);
        settle();
    }

    QImage page(const std::function<void(QPainter &)> &draw, const QString &name, qreal zoom = 1)
    {
        QImage picture(CachePageSize * zoom, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.scale(zoom, zoom);
        draw(painter);
        painter.end();
        keepRendering(picture, QStringLiteral("ElementDrawingCache_") + name);
        return picture;
    }

    QImage cached(const QString &name, qreal zoom = 1)
    {
        return page(
            [this](QPainter &painter) {
                item->fastDrawRect(painter, QRectF(), ElementSelection::Unselected, ElementDrawingCache::Output::Display);
            },
            name, zoom);
    }

    QImage direct(const QString &name, qreal zoom = 1)
    {
        return page([this](QPainter &painter) { item->draw(painter, ElementSelection::Unselected); }, name, zoom);
    }

    int generations() const { return item->drawingCache().layerGenerations(); }

    void moveBy(qreal dx, qreal dy)
    {
        for (const int corner : {0, 2, 4, 6})
            item->geometry().setBasePoint(item->geometry().basePoint(corner) + QPointF(dx, dy), corner);
    }
};

} // namespace

TEST(CacheLayerBoxTest, TheLayerHasEvenMarginsForTheShadowAndTheFrame)
{
    const QRectF bounds(10.5, 20.5, 100, 50);
    const DropShadow offCorner({-3, 4}, 5, Qt::black);
    const struct
    {
        const char *label;
        std::optional<DropShadow> shadow;
        qreal frame;
        QSize padding;
    } cases[] = {
        {"nothing", std::nullopt, 0, {2, 2}},
        {"a frame of 2.5", std::nullopt, 2.5, {6, 6}},
        {"a frame of 1", std::nullopt, 1, {4, 4}},
        {"a shadow off (-3, 4) blurred by 5", offCorner, 0, {18, 20}},
        {"the same with a frame of 1", offCorner, 1, {20, 22}},
        {"damaged numbers, held by the shadow", DropShadow({qQNaN(), 1e12}, 1, Qt::black), qQNaN(), {4, 2004}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const CacheLayerBox box(bounds, c.shadow, c.frame);
        EXPECT_EQ(QSize(box.horizontalPadding(), box.verticalPadding()), c.padding);
        EXPECT_EQ(box.size(), QSize(100, 50) + c.padding);
    }
    // Centred on whole points, the bounds' half points kept inside.
    const CacheLayerBox box(bounds, std::nullopt, 1);
    EXPECT_EQ(box.origin(), QPoint(8, 18));
    EXPECT_EQ(CacheLayerBox::origin(QRectF(10.3, 20.7, 99.6, 50), QSize(104, 54)), QPoint(8, 18));
}

TEST_F(ElementDrawingCacheTest, ACachedDrawMatchesTheDirectDraw)
{
    item->setRotation(30);
    item->setFillMode(DisplayItem::GradientFill);
    item->setFillEndColor(QColor(250, 200, 40));
    item->setFillAngle(45);
    for (const qreal zoom : {1.0, 1.25}) {
        SCOPED_TRACE(zoom);
        const QString suffix = QString::number(zoom);
        const QImage fromCache = cached(QStringLiteral("turned_") + suffix, zoom);
        EXPECT_LE(largestColourDifference(fromCache, direct(QStringLiteral("turned_direct_") + suffix, zoom)),
                  3);
        EXPECT_NE(fromCache.pixelColor(QPoint(60, 60) * zoom), QColor(Qt::white));
    }
    EXPECT_EQ(item->drawingCache().bitmapCacheScale(), 1.25);
}

TEST_F(ElementDrawingCacheTest, AChangeRemakesTheLayersAndAMoveKeepsThem)
{
    cached(QStringLiteral("first"));
    EXPECT_EQ(generations(), 1);
    cached(QStringLiteral("again"));
    EXPECT_EQ(generations(), 1) << "nothing changed";

    item->setFillColor(QColor(200, 30, 30));
    EXPECT_TRUE(item->redraw().cacheIsStale());
    const QImage recoloured = cached(QStringLiteral("recoloured"));
    EXPECT_EQ(generations(), 2);
    EXPECT_EQ(recoloured.pixelColor(60, 60), QColor(200, 30, 30));

    {
        const auto moving = item->redraw().onlyMoving();
        moveBy(20, 10);
    }
    EXPECT_FALSE(item->redraw().cacheIsStale());
    const QImage moved = cached(QStringLiteral("moved"));
    EXPECT_EQ(generations(), 2) << "a move keeps the layers";
    EXPECT_EQ(moved.pixelColor(125, 115), QColor(200, 30, 30)) << "drawn where the element now is";
    EXPECT_EQ(moved.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_LE(largestColourDifference(moved, direct(QStringLiteral("moved_direct"))), 3);

    // The stale layer's pixels are taken again for the new one, cleared
    // first: a fill made clear leaves nothing of the old colour.
    item->setFillColor(QColor(200, 30, 30, 0));
    const QImage cleared = cached(QStringLiteral("cleared"));
    EXPECT_EQ(generations(), 3);
    EXPECT_EQ(cleared.pixelColor(125, 115), QColor(Qt::white));
    EXPECT_LE(largestColourDifference(cleared, direct(QStringLiteral("cleared_direct"))), 3);
}

TEST_F(ElementDrawingCacheTest, TheShadowIsCastOnceIntoTheLayersAndNotWhileResizing)
{
    item->setShadowEnabled(true);
    item->setShadowXOffset(6);
    item->setShadowYOffset(6);
    item->setShadowBlur(0);
    item->setShadowColor(QColor(0, 0, 0));
    const QPoint inShadow(114, 114);
    EXPECT_EQ(cached(QStringLiteral("shadow")).pixelColor(inShadow), QColor(Qt::black));
    EXPECT_EQ(direct(QStringLiteral("shadow_direct")).pixelColor(inShadow), QColor(Qt::white));

    const auto resizing = item->drawingCache().drawingLive();
    EXPECT_EQ(item->drawingCache().route(ElementDrawingCache::Output::Display), ElementDrawingCache::Route::Live);
    item->setFillColor(QColor(0, 200, 0));
    const QImage live = cached(QStringLiteral("live"));
    EXPECT_EQ(live.pixelColor(60, 60), QColor(0, 200, 0)) << "drawn live";
    EXPECT_EQ(live.pixelColor(inShadow), QColor(Qt::white)) << "without the shadow";
    EXPECT_EQ(generations(), 1);
}

TEST_F(ElementDrawingCacheTest, TheElementsOpacityAppliesToItsLayerAsAWhole)
{
    item->setFrameThickness(10);
    item->setFrameColor(QColor(0, 0, 0));
    item->setFillColor(QColor(255, 0, 0));
    item->setAlpha(0.5f);
    // The frame's inner half lies over the fill, yet shows only itself at half strength.
    const QColor frameOverFill = cached(QStringLiteral("translucent")).pixelColor(13, 60);
    EXPECT_NEAR(frameOverFill.red(), 128, 3);
    EXPECT_NEAR(frameOverFill.green(), 128, 3);
}

TEST_F(ElementDrawingCacheTest, SuppressedDrawingDrawsNothingNotEvenTheDragTint)
{
    item->drawing().setHandlingExternalDrag(true);
    const auto suppressed = item->suppressingDrawing();
    const QImage nothing = cached(QStringLiteral("suppressed"));
    EXPECT_EQ(nothing.pixelColor(60, 60), QColor(Qt::white));
    EXPECT_EQ(generations(), 0);
}

TEST_F(ElementDrawingCacheTest, WithTheCachesSwitchedOffTheElementDrawsItselfAndNoTint)
{
    item->drawing().setHandlingExternalDrag(true);
    DisplayItem::toggleCachedDrawing();
    const QImage uncached = cached(QStringLiteral("uncached"));
    DisplayItem::toggleCachedDrawing();
    EXPECT_EQ(uncached.pixelColor(60, 60), QColor(40, 120, 200));
    EXPECT_EQ(generations(), 0);
}

// Every element number read from outside is checked for range, yet one as
// large as they go, with a shadow, once asked for a layer and a silhouette
// of terabytes: drawn on pixels and printed, it keeps within the picture
// budget and still shows.
TEST_F(ElementDrawingCacheTest, AnElementAsLargeAsTheNumbersGoDrawsWithinThePictureBudget)
{
    const qreal far = 1e6;
    const QPointF corners[] = {{-far, -far}, {far, -far}, {far, far}, {-far, far}};
    for (int i = 0; i < 4; ++i)
        item->geometry().setBasePoint(corners[i], 2 * i);
    item->setFrameThickness(float(far));
    item->setShadowEnabled(true);
    item->setShadowXOffset(float(far));
    item->setShadowBlur(float(far));
    item->setAlpha(0.5);
    settle();
    for (const qreal zoom : {1.0, 4.0}) {
        SCOPED_TRACE(zoom);
        EXPECT_NE(cached(QStringLiteral("far_out"), zoom).pixelColor(QPoint(60, 60) * zoom), QColor(Qt::white));
    }
}
