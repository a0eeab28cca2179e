#include "LayoutFixture.h"

#include "support/RenderOutput.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <poppler-qt6.h>

namespace {

using Route = ElementDrawingCache::Route;
using Output = ElementDrawingCache::Output;

// An element of the fixture's layout drawn as the page view draws it: the
// painter scaled by the layout's zoom.
class ElementDrawingRoutesTest : public LayoutTest
{
protected:
    ElementDrawingRoutesTest()
    {
        item = newElement();
        item->setFillColor(QColor(40, 120, 200));
        settle();
    }

    QImage drawAtZoom(double percent, Output output = Output::Display)
    {
        layout->setScale(percent);
        const qreal zoom = percent / 100;
        QImage page((QSizeF(130, 130) * zoom).toSize(), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.scale(zoom, zoom);
        item->fastDrawRect(painter, QRectF(), ElementSelection::Unselected, output);
        painter.end();
        return page;
    }

    Route routeAtZoom(double percent, Output output = Output::Display)
    {
        layout->setScale(percent);
        return item->drawingCache().route(output);
    }

    int generations() const { return item->drawingCache().layerGenerations(); }

    DisplayItem *item = nullptr;
};

} // namespace

TEST_F(ElementDrawingRoutesTest, TheScaleTemplatesAndVectorOutputChooseTheLayer)
{
    EXPECT_EQ(routeAtZoom(100), Route::BitmapLayer);
    EXPECT_EQ(routeAtZoom(150), Route::BitmapLayer) << "1.5 still takes the bitmap";
    EXPECT_EQ(routeAtZoom(151), Route::VectorLayer);
    EXPECT_EQ(routeAtZoom(200), Route::VectorLayer);
    EXPECT_EQ(routeAtZoom(100, Output::Vector), Route::VectorLayer) << "EPS and PDF";

    layout->setDrawingToTemplate(true, 0.5f);
    EXPECT_EQ(routeAtZoom(100), Route::VectorLayer) << "a template, at its own scale";
    layout->setDrawingToTemplate(false, 1);

    layout->setCalendarPrinting(true);
    EXPECT_EQ(routeAtZoom(100), Route::LayerImage);
    EXPECT_EQ(routeAtZoom(200), Route::VectorLayer);
    layout->setCalendarPrinting(false);
    layout->setExportingCalendarToImage(true);
    EXPECT_EQ(routeAtZoom(100), Route::LayerImage);
}

TEST_F(ElementDrawingRoutesTest, ZoomingKeepsTheVectorLayerAndRemakesTheBitmapOnce)
{
    drawAtZoom(100);
    EXPECT_EQ(generations(), 1);
    EXPECT_FALSE(item->drawingCache().hasVectorLayer()) << "drawn straight into its bitmap at actual size";
    EXPECT_EQ(item->drawingCache().bitmapCacheScale(), 1);

    drawAtZoom(125);
    EXPECT_EQ(generations(), 2) << "the vector layer made for the first zoom";
    EXPECT_EQ(item->drawingCache().bitmapCacheScale(), 1.25);
    const qint64 bitmap = item->drawingCache().bitmapLayer().cacheKey();
    const QImage again = drawAtZoom(125);
    EXPECT_EQ(item->drawingCache().bitmapLayer().cacheKey(), bitmap);
    EXPECT_EQ(again.pixelColor(75, 75), QColor(40, 120, 200));

    // The vector layer keeps its pictures at twice their size: zooming past
    // that makes it again, once.
    EXPECT_EQ(drawAtZoom(200).pixelColor(120, 120), QColor(40, 120, 200));
    EXPECT_EQ(generations(), 2);
    keepRendering(drawAtZoom(400), QStringLiteral("ElementDrawingRoutes_400"));
    drawAtZoom(400);
    EXPECT_EQ(generations(), 3);
}

TEST_F(ElementDrawingRoutesTest, TemplatesAndVectorOutputRemakeTheLayerEveryTime)
{
    drawAtZoom(100);
    drawAtZoom(100, Output::Vector);
    drawAtZoom(100, Output::Vector);
    EXPECT_EQ(generations(), 3);
    layout->setDrawingToTemplate(true, 1);
    drawAtZoom(100);
    EXPECT_EQ(generations(), 4);
    layout->setDrawingToTemplate(false, 1);
}

TEST_F(ElementDrawingRoutesTest, EveryRouteDrawsTheSameElement)
{
    item->setRotation(20);
    item->setFrameThickness(3);
    item->setAlpha(0.6f);
    const QImage bitmap = drawAtZoom(150);
    const QImage vector = drawAtZoom(150, Output::Vector);
    layout->setCalendarPrinting(true);
    const QImage printed = drawAtZoom(150);
    layout->setCalendarPrinting(false);
    keepRendering(bitmap, QStringLiteral("ElementDrawingRoutes_bitmap"));
    keepRendering(vector, QStringLiteral("ElementDrawingRoutes_vector"));
    for (const QPoint at : {QPoint(90, 90), QPoint(40, 90), QPoint(100, 30)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        const QColor expected = bitmap.pixelColor(at);
        for (const QImage &other : {vector, printed}) {
            EXPECT_NEAR(other.pixelColor(at).red(), expected.red(), 2);
            EXPECT_NEAR(other.pixelColor(at).blue(), expected.blue(), 2);
        }
    }
    EXPECT_NEAR(bitmap.pixelColor(90, 90).red(), 40 * 0.6 + 255 * 0.4, 2) << "at the element's opacity";
}

// The part of a shadow an opaque fill hides is left out of a layer drawn
// straight; the element looks as its recording draws it, the whole shadow
// first and the element over it, at every edge and corner.
TEST_F(ElementDrawingRoutesTest, AnOpaqueElementDrawnStraightShowsItsShadowAsItsRecordingDoes)
{
    item->setShadowEnabled(true);
    item->setShadowXOffset(3);
    item->setShadowYOffset(4);
    item->setShadowBlur(5);
    item->setShadowColor(QColor(0, 0, 0, 160));
    item->geometry().moveBasePoints(QPointF(0.3, 0.6));
    for (const float radius : {0.0f, 9.5f, 60.0f}) {
        SCOPED_TRACE(testing::Message() << "corner radius " << radius);
        item->setCornerRadius(radius);
        settle();
        const QImage straight = drawAtZoom(100);
        ASSERT_FALSE(item->drawingCache().hasVectorLayer()) << "drawn straight into its layer";
        // The two routes round a round corner's pixels apart by as much.
        EXPECT_LE(largestColourDifference(straight, drawAtZoom(100, Output::Vector)), 2);
    }
}

TEST_F(ElementDrawingRoutesTest, TheDragTintIsLeftOutOfPrintsTemplatesAndWebPages)
{
    item->drawing().setHandlingExternalDrag(true);
    const QColor plain(40, 120, 200);
    EXPECT_NE(drawAtZoom(100).pixelColor(60, 60), plain);
    layout->setCalendarPrinting(true);
    EXPECT_EQ(drawAtZoom(100).pixelColor(60, 60), plain);
    layout->setCalendarPrinting(false);
    layout->setDrawingToTemplate(true, 1);
    EXPECT_EQ(drawAtZoom(100).pixelColor(60, 60), plain);
    layout->setDrawingToTemplate(false, 1);
    layout->setDrawingToWeb(true, 1);
    const QImage web = drawAtZoom(100);
    layout->setDrawingToWeb(false, 1);
    EXPECT_EQ(web.pixelColor(50, 50), plain) << "drawn at the picture's origin";
    EXPECT_EQ(web.pixelColor(110, 110), QColor(Qt::white));
}

// A recording replayed as it stands would replace the painter's clip with its
// own and keep its size in inches on a device of another resolution.
TEST_F(ElementDrawingRoutesTest, TheVectorLayerKeepsThePaintersClipAndUnits)
{
    layout->setScale(200);
    const QColor fill(40, 120, 200);
    for (const int dotsPerMeter : {3780, 2835}) {
        for (const bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << dotsPerMeter << (clipped ? " clipped" : ""));
            QImage page(260, 260, QImage::Format_ARGB32_Premultiplied);
            page.setDotsPerMeterX(dotsPerMeter);
            page.setDotsPerMeterY(dotsPerMeter);
            page.fill(Qt::white);
            QPainter painter(&page);
            painter.scale(2, 2);
            if (clipped)
                painter.setClipRect(QRectF(0, 0, 60, 130));
            item->fastDrawRect(painter, QRectF(), ElementSelection::Unselected, Output::Display);
            painter.end();
            EXPECT_EQ(page.pixelColor(100, 100), fill);
            EXPECT_EQ(page.pixelColor(130, 100), clipped ? QColor(Qt::white) : fill);
            EXPECT_EQ(page.pixelColor(100, 218), fill) << "the element's 100 points at twice the size";
            EXPECT_EQ(page.pixelColor(100, 225), QColor(Qt::white));
        }
    }

    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(130, 130), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.setClipRect(QRectF(0, 0, 60, 130));
        item->fastDrawRect(painter, QRectF(), ElementSelection::Unselected, Output::Vector);
    }
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    const QImage printed = document->page(0)->renderToImage(72, 72);
    EXPECT_NEAR(printed.pixelColor(50, 50).blue(), 200, 3);
    EXPECT_EQ(printed.pixelColor(80, 50), QColor(Qt::white)) << "clipped in the PDF too";
    EXPECT_NEAR(printed.pixelColor(50, 108).blue(), 200, 3);
}
