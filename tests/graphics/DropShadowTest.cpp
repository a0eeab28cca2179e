#include "support/RenderOutput.h"

#include "graphics/BoxBlur.h"
#include "graphics/DropShadow.h"
#include "graphics/PageRecording.h"
#include "graphics/PictureRecording.h"
#include "graphics/ShadowLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

const QColor halfBlack(0, 0, 0, 128);

QImage opaqueSquare(const QSize &size, const QColor &color = Qt::red)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return picture;
}

QImage white(const QSize &size)
{
    return opaqueSquare(size, Qt::white);
}

// The centre of a picture's alpha, in its pixels.
QPointF alphaCentroid(const QImage &picture)
{
    qreal total = 0, x = 0, y = 0;
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column) {
            const int alpha = qAlpha(picture.pixel(column, row));
            total += alpha;
            x += alpha * (column + 0.5);
            y += alpha * (row + 0.5);
        }
    }
    return total > 0 ? QPointF(x / total, y / total) : QPointF();
}

// The picture on a transparent canvas with `margin` clear pixels round it.
QImage onCanvas(const QImage &picture, int margin)
{
    QImage canvas(picture.size().grownBy(QMargins(margin, margin, margin, margin)),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter(&canvas).drawImage(margin, margin, picture);
    return canvas;
}

// Event bars and a round badge at fractions of a point, their shadow alone
// recorded as a page element records it.
void recordEventShadows(PageRecording &recording, const DropShadow &shadow)
{
    const QRectF area(0, 0, 160, 90);
    recording.setBoundingRect(area.toAlignedRect());
    QPainter painter(&recording);
    // What a PDF does when it scales a picture up.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    ShadowLayer layer(painter, area, shadow, ShadowLayer::Casting::ShadowOnly);
    QPainter &silhouettes = layer.painter();
    silhouettes.setRenderHint(QPainter::Antialiasing);
    for (int bar = 0; bar < 4; ++bar)
        silhouettes.fillRect(QRectF(10.3, 12.6 + bar * 14.2, 70.5 + bar * 3.1, 11.4), Qt::black);
    silhouettes.setBrush(Qt::black);
    silhouettes.drawEllipse(QRectF(105.25, 20.5, 30.5, 30.5));
    silhouettes.drawRoundedRect(QRectF(96.7, 60.2, 44.1, 9.3), 4, 4);
}

QImage printed(const PageRecording &recording, qreal pixelsPerPoint)
{
    QImage page((QSizeF(recording.boundingRect().size()) * pixelsPerPoint).toSize(),
                QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    drawRecording(painter, QPointF(0, 0), recording);
    return page;
}

} // namespace

TEST(DropShadowTest, PaddingMakesRoomForOffsetAndBlur)
{
    const int reach5 = BoxBlur(5).reach();
    const int reach10 = BoxBlur(10).reach();
    ASSERT_GT(reach5, 0);
    const struct
    {
        const char *label;
        DropShadow shadow;
        qreal ratio;
        QMargins padding;
    } cases[] = {
        {"no offset, no blur", DropShadow({0, 0}, 0, halfBlack), 1, {0, 0, 0, 0}},
        {"offset only", DropShadow({3, -4}, 0, halfBlack), 1, {0, 4, 3, 0}},
        {"blur only", DropShadow({0, 0}, 5, halfBlack), 1, {reach5, reach5, reach5, reach5}},
        {"offset and blur", DropShadow({-3, 4}, 5, halfBlack), 1, {reach5 + 3, reach5 - 4, reach5 - 3, reach5 + 4}},
        {"offset beyond the blur", DropShadow({0, 20}, 5, halfBlack), 1, {reach5, 0, reach5, reach5 + 20}},
        {"double density", DropShadow({3, 0}, 5, halfBlack), 2,
         {(reach10 - 6 + 1) / 2, (reach10 + 1) / 2, (reach10 + 6 + 1) / 2, (reach10 + 1) / 2}},
        {"damaged values are held", DropShadow({qQNaN(), 1e9}, -4, halfBlack), 1, {0, 0, 0, 1000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.shadow.padding(c.ratio), c.padding);
    }
}

// Cast once with the padding and once with room to spare: outside the padded
// area the roomy shadow must be clear, so the padding cut nothing off.
TEST(DropShadowTest, ShadowFitsItsPaddingWhateverTheBlur)
{
    const QImage picture = opaqueSquare({30, 20});
    constexpr int spare = 150;
    for (const qreal blur : {0.0, 1.0, 2.5, 8.0, 32.0}) {
        for (const QPointF offset : {QPointF(0, 0), QPointF(4, 6), QPointF(-7, 2)}) {
            SCOPED_TRACE(testing::Message() << "blur " << blur << " offset " << offset.x() << "," << offset.y());
            const DropShadow shadow(offset, blur, Qt::black);
            const QImage cast = shadow.castBy(picture);
            const QMargins room = shadow.padding();
            ASSERT_EQ(cast.size(), picture.size().grownBy(room));

            const QImage roomy = shadow.castBy(onCanvas(picture, spare));
            const QRect padded(QPoint(spare, spare), cast.size());
            int outside = 0;
            for (int y = 0; y < roomy.height(); ++y)
                for (int x = 0; x < roomy.width(); ++x)
                    outside += !padded.contains(x, y) && qAlpha(roomy.pixel(x, y)) > 0;
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(roomy.copy(padded), cast);

            // Centred under the picture, moved by the offset.
            const QPointF centre = alphaCentroid(cast) - QPointF(room.left(), room.top());
            EXPECT_NEAR(centre.x(), 15 + offset.x(), 0.5);
            EXPECT_NEAR(centre.y(), 10 + offset.y(), 0.5);
        }
    }
    EXPECT_TRUE(DropShadow({2, 2}, 4, Qt::black).castBy(QImage()).isNull());
    EXPECT_EQ(alphaCentroid(DropShadow({2, 2}, 4, Qt::black).castBy(opaqueSquare({10, 10}, Qt::transparent))),
              QPointF());
}

TEST(DropShadowTest, AShadowCastAgainFromTheSamePixelsIsTheSameAndAnyChangeCastsAnew)
{
    const DropShadow shadow({2, 3}, 4, halfBlack);
    QImage picture = onCanvas(opaqueSquare({10, 10}), 6);
    const QImage first = shadow.castBy(picture);
    EXPECT_EQ(shadow.castBy(QImage(picture)), first);

    // The same picture changed in place, another blur, colour or density
    // (an offset moves where the shadow goes, not what it is).
    picture.setPixel(8, 8, qRgba(0, 0, 0, 0));
    EXPECT_NE(shadow.castBy(picture), first);
    const QImage again = onCanvas(opaqueSquare({10, 10}), 6);
    EXPECT_EQ(shadow.castBy(again), first);
    EXPECT_NE(DropShadow({2, 3}, 6, halfBlack).castBy(again), first);
    EXPECT_NE(DropShadow({2, 3}, 4, Qt::black).castBy(again), first);
    QImage denser = again;
    denser.setDevicePixelRatio(2);
    EXPECT_NE(shadow.castBy(denser).devicePixelRatio(), first.devicePixelRatio());

    // Two silhouettes cast in turn, as an element's own and its events' are
    // on every drawing of a page: each shadow is given again, not cast anew.
    const QImage other = onCanvas(opaqueSquare({20, 10}), 6);
    const qint64 againKey = shadow.castBy(again).cacheKey();
    const qint64 otherKey = shadow.castBy(other).cacheKey();
    EXPECT_EQ(shadow.castBy(again).cacheKey(), againKey);
    EXPECT_EQ(shadow.castBy(other).cacheKey(), otherKey);
}

TEST(DropShadowTest, AKeptShadowOutlastsAnyNumberOfOtherCastsUntilItsSilhouetteOrShadowChanges)
{
    // An element's shadow on each page of a PDF, with a page's worth of
    // event shadows cast between: one picture, so the PDF holds it once.
    const DropShadow shadow({2, 3}, 4, halfBlack);
    const QImage silhouette = onCanvas(opaqueSquare({30, 20}), 6);
    KeptDropShadow kept;
    const qint64 first = kept.castBy(shadow, silhouette).cacheKey();
    for (int other = 1; other <= 8; ++other)
        shadow.castBy(onCanvas(opaqueSquare({other, 10}), 6));
    EXPECT_EQ(kept.castBy(shadow, QImage(silhouette)).cacheKey(), first);

    EXPECT_NE(kept.castBy(DropShadow({2, 3}, 5, halfBlack), silhouette).cacheKey(), first);
    const QImage moved = onCanvas(opaqueSquare({30, 21}), 6);
    const QImage fromMoved = kept.castBy(shadow, moved);
    EXPECT_NE(fromMoved.cacheKey(), first);
    EXPECT_EQ(fromMoved, shadow.castBy(moved)) << "the same shadow as cast afresh";

    // Cast at a detail of its own, as for a PDF: kept the same way, and
    // never given for a cast at the silhouette's pixels or another detail.
    const DropShadow::Placed coarse = kept.castAtDetail(shadow, moved, 0.5);
    EXPECT_EQ(kept.castAtDetail(shadow, QImage(moved), 0.5).image.cacheKey(), coarse.image.cacheKey());
    EXPECT_NE(kept.castAtDetail(shadow, moved, 0.25).image.size(), coarse.image.size());
    EXPECT_EQ(kept.castBy(shadow, moved), shadow.castBy(moved));
}

TEST(DropShadowTest, DrawnShadowLiesOffsetBehindThePicture)
{
    QImage page = white({100, 100});
    const DropShadow shadow({6, 8}, 4, halfBlack);
    {
        QPainter painter(&page);
        shadow.draw(painter, {20, 20}, opaqueSquare({40, 30}));
    }
    keepRendering(page, QStringLiteral("drop shadow"));
    const int reach = BoxBlur(4).reach();
    EXPECT_EQ(page.pixel(40, 35), qRgb(255, 0, 0)); // the picture on top
    // The shadow spans (26, 28) to (66, 58) before its soft edge.
    EXPECT_EQ(page.pixel(55, 53), qRgb(127, 127, 127)); // well inside: half black over white
    EXPECT_EQ(page.pixel(61, 32), qRgb(127, 127, 127));
    EXPECT_EQ(page.pixel(66 + reach, 40), qRgb(255, 255, 255)); // past its soft edges
    EXPECT_EQ(page.pixel(63, 28 - reach - 1), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(40, 58 + reach), qRgb(255, 255, 255));
    const QRgb softEdge = page.pixel(66, 40);
    EXPECT_GT(qRed(softEdge), 127); // fading out across the edge
    EXPECT_LT(qRed(softEdge), 255);
}

// The layer works in device space: the shadow keeps to the page's axes and
// grows with the zoom, and the drawing itself lands where it would without it.
TEST(DropShadowTest, LayerCastsOneShadowInDeviceSpace)
{
    QImage page = white({200, 200});
    {
        QPainter painter(&page);
        painter.translate(100, 100);
        painter.scale(2, 2);
        painter.rotate(90);
        const QRectF square(-10, -10, 20, 20); // 40 x 40 on the page, round (100, 100)
        ShadowLayer layer(painter, square, DropShadow({10, 0}, 0, Qt::black));
        layer.painter().fillRect(QRectF(-10, -10, 20, 10), Qt::red);
        layer.painter().fillRect(QRectF(-10, 0, 20, 10), Qt::blue);
    }
    keepRendering(page, QStringLiteral("shadow layer"));
    // Turned 90 degrees: the red half is on the right, the blue on the left.
    EXPECT_EQ(page.pixel(110, 100), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(90, 100), qRgb(0, 0, 255));
    // One shadow, 20 page units to the right (10 at zoom 2), not turned down.
    EXPECT_EQ(page.pixel(130, 100), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(130, 82), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(100, 125), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(141, 100), qRgb(255, 255, 255));
}

TEST(DropShadowTest, LayerOverAHugeAreaKeepsToTheDeviceAtItsDensity)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage page = white(QSize(50, 50) * ratio);
        page.setDevicePixelRatio(ratio);
        {
            QPainter painter(&page);
            ShadowLayer layer(painter, QRectF(-1e7, -1e7, 2e7, 2e7), DropShadow({6, 6}, 2, halfBlack));
            layer.painter().fillRect(QRectF(10, 10, 20, 20), Qt::red);
        }
        const auto at = [&](int x, int y) { return page.pixel(int(x * ratio), int(y * ratio)); };
        EXPECT_EQ(at(15, 15), qRgb(255, 0, 0));
        EXPECT_EQ(at(29, 29), qRgb(255, 0, 0));
        EXPECT_EQ(at(33, 20), qRgb(127, 127, 127));
        EXPECT_EQ(at(20, 33), qRgb(127, 127, 127));
        EXPECT_EQ(at(20, 45), qRgb(255, 255, 255));
    }
}

// What a recording keeps as shapes is drawn over the shadow by its caller;
// the layer adds the shadow alone.
TEST(DropShadowTest, LayerCanCastTheShadowAlone)
{
    QImage page = white({100, 100});
    {
        QPainter painter(&page);
        ShadowLayer layer(painter, QRectF(0, 0, 100, 100), DropShadow({10, 10}, 0, Qt::black),
                          ShadowLayer::Casting::ShadowOnly);
        layer.painter().fillRect(QRectF(20, 20, 40, 40), Qt::red);
    }
    EXPECT_EQ(page.pixel(65, 65), qRgb(0, 0, 0)); // the shadow
    EXPECT_EQ(page.pixel(40, 40), qRgb(0, 0, 0)); // under where the drawing would be
    EXPECT_EQ(page.pixel(25, 25), qRgb(255, 255, 255)); // the drawing itself is not there
}

// Output that scales pictures itself takes each shadow at the detail its blur
// shows, at most half as fine each way: printed at 300 dpi and scaled up
// smoothly, as a PDF viewer does, it looks as the shadow cast at a pixel a
// point (which itself is up to about 20 levels from a shadow cast at 300 dpi
// where thin gaps between shapes blur).
TEST(DropShadowTest, AShadowForVectorOutputLooksInPrintAsOneCastAtAPixelAPoint)
{
    const struct
    {
        qreal blur;
        QPointF offset;
        QColor color;
    } cases[] = {
        {3, {2, 3}, Qt::black},      {3, {1, -2}, halfBlack}, {4.5, {2, 2}, QColor(40, 0, 90)},
        {8, {4, 4}, Qt::black},      {20, {-6, 10}, Qt::black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "blur " << c.blur << " offset " << c.offset.x() << "," << c.offset.y());
        const DropShadow shadow(c.offset, c.blur, c.color);
        EXPECT_LT(shadow.blurLimitedDetail(), 1);
        PageRecording full;
        recordEventShadows(full, shadow);
        PageRecording forPdf;
        forPdf.setReplayedOnlyOnVectorOutput(true);
        recordEventShadows(forPdf, shadow);
        const qreal print = 300.0 / 72;
        const QImage expected = printed(full, print);
        const QImage coarse = printed(forPdf, print);
        int worst = 0;
        qint64 total = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb a = expected.pixel(x, y);
                const QRgb b = coarse.pixel(x, y);
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                  std::abs(qBlue(a) - qBlue(b))});
                worst = std::max(worst, difference);
                total += difference;
            }
        }
        EXPECT_GT(worst, 0) << "cast coarser";
        EXPECT_LE(worst, 20);
        EXPECT_LT(double(total) / (expected.width() * expected.height()), 1.5);
    }
    // Cut to what shows, and nothing where nothing casts a shadow.
    QImage coverage(200, 100, QImage::Format_Alpha8);
    coverage.fill(0);
    const DropShadow soft({2, 3}, 6, Qt::black);
    EXPECT_TRUE(soft.castAtDetail(coverage, 0.5).image.isNull());
    QPainter(&coverage).fillRect(QRect(150, 10, 10, 10), Qt::black);
    const DropShadow::Placed cut = soft.castAtDetail(coverage, 0.5);
    EXPECT_TRUE(cut.rect.contains(QRectF(302, 23, 20, 20)));
    EXPECT_LT(cut.rect.width(), 50);
    EXPECT_EQ(cut.image.size(), (cut.rect.size() * 0.5).toSize());
    // Coverage in premultiplied colour pixels casts what its alpha does.
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0, 0, 0, 100));
        painter.drawEllipse(QRectF(20.5, 30.25, 60, 40));
    }
    const DropShadow::Placed fromMask = soft.castAtDetail(coverage, 0.5);
    const DropShadow::Placed fromColour =
        soft.castAtDetail(coverage.convertToFormat(QImage::Format_ARGB32_Premultiplied), 0.5);
    EXPECT_EQ(fromColour.rect, fromMask.rect);
    EXPECT_EQ(fromColour.image, fromMask.image);
    // A shadow whose blur hides no pixels is cast at the device's.
    EXPECT_EQ(DropShadow({2, 3}, 2, Qt::black).blurLimitedDetail(), 1);
    EXPECT_EQ(DropShadow({2, 3}, 0, Qt::black).blurLimitedDetail(), 1);
}

// Event bars and badges are painted into a soft shadow's layer without
// smoothing where its blur hides the steps: the shadow on the page is then
// within an eighth of its darkness of the one cast from smoothed shapes, at
// fractions of a point, on a screen of either density. A sharp shadow keeps
// them smoothed, where steps would show. (Black, for the largest difference; an
// event's shadow is 40 % black.)
TEST(DropShadowTest, ShapesPaintedUnsmoothedWhereTheBlurHidesStepsCastTheSmoothedShadow)
{
    const struct
    {
        qreal blur;
        qreal ratio;
        bool hides;
    } cases[] = {{0, 1, false}, {1, 1, false}, {3, 1, true}, {3, 2, true}, {4.5, 1, true}, {12, 2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "blur " << c.blur << " at " << c.ratio);
        const DropShadow shadow({1.5, 2.25}, c.blur, Qt::black);
        const auto cast = [&](bool smoothed) {
            QImage page = white(QSize(160, 90) * c.ratio);
            page.setDevicePixelRatio(c.ratio);
            QPainter painter(&page);
            ShadowLayer layer(painter, QRectF(0, 0, 160, 90), shadow, ShadowLayer::Casting::ShadowOnly);
            EXPECT_EQ(layer.blurHidesSteps(), c.hides);
            QPainter &silhouettes = layer.painter();
            silhouettes.setRenderHint(QPainter::Antialiasing, smoothed);
            silhouettes.setBrush(Qt::black);
            silhouettes.setPen(Qt::NoPen);
            for (int bar = 0; bar < 4; ++bar)
                silhouettes.drawRoundedRect(QRectF(10.3, 12.6 + bar * 14.2, 70.5 + bar * 3.1, 11.4), 3.5, 3.5);
            silhouettes.drawEllipse(QRectF(105.25, 20.5, 30.5, 30.5));
            return page;
        };
        const QImage smoothed = cast(true);
        const QImage stepped = cast(false);
        int worst = 0;
        for (int y = 0; y < smoothed.height(); ++y)
            for (int x = 0; x < smoothed.width(); ++x)
                worst = std::max(worst, std::abs(qGray(smoothed.pixel(x, y)) - qGray(stepped.pixel(x, y))));
        // An eighth of the shadow's darkness at the worst pixel, where an
        // edge falls on half a pixel; where the blur hides nothing, half.
        if (c.hides)
            EXPECT_LE(worst, 32);
        else
            EXPECT_GT(worst, 64) << "steps show";
    }
}

// A shadow put straight onto a clear picture gives the pixels drawing it
// there does, wherever it falls, in part or wholly off the picture, except
// where something opaque will cover it; a picture it cannot be put on is
// left as it was.
TEST(DropShadowTest, AShadowPlacedOnAClearPictureIsWhatDrawingItThereGives)
{
    QImage silhouette(40, 30, QImage::Format_Alpha8);
    silhouette.fill(0);
    {
        QPainter painter(&silhouette);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(4.5, 3.25, 30, 20), 6, 6);
    }
    const QColor colours[] = {QColor(0, 0, 0, 102), QColor(40, 0, 90), QColor(200, 120, 0, 30)};
    const QPoint places[] = {{10, 8}, {-12, -9}, {70, 50}, {200, 200}};
    for (const QColor &colour : colours) {
        const QImage shadow = DropShadow({2, 3}, 4, colour).castBy(silhouette);
        for (const QPoint &place : places) {
            SCOPED_TRACE(testing::Message() << colour.name(QColor::HexArgb).toStdString() << " at " << place.x()
                                            << "," << place.y());
            QImage drawn(90, 70, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            QPainter(&drawn).drawImage(place, shadow);
            QImage placed(drawn.size(), QImage::Format_ARGB32_Premultiplied);
            placed.fill(Qt::transparent);
            EXPECT_TRUE(placeShadowOnClearPicture(placed, place, shadow));
            EXPECT_EQ(placed, drawn);
            // What will be painted over is left clear, the rest as before.
            const QRect paintedOver(20, 15, 30, 25);
            QImage around(drawn.size(), QImage::Format_ARGB32_Premultiplied);
            around.fill(Qt::transparent);
            EXPECT_TRUE(placeShadowOnClearPicture(around, place, shadow, paintedOver));
            QImage expected = drawn;
            {
                QPainter clearing(&expected);
                clearing.setCompositionMode(QPainter::CompositionMode_Source);
                clearing.fillRect(paintedOver, Qt::transparent);
            }
            EXPECT_EQ(around, expected);
        }
    }
    QImage other(90, 70, QImage::Format_RGB32);
    other.fill(Qt::white);
    const QImage before = other;
    EXPECT_FALSE(placeShadowOnClearPicture(other, {0, 0}, DropShadow({2, 3}, 4, Qt::black).castBy(silhouette)));
    EXPECT_EQ(other, before);
}

// A recording has no size of its own: a layer over an area from far-out
// numbers is made coarser, within the picture budget, and still casts and
// draws.
TEST(DropShadowTest, LayerOverAHugeAreaOfARecordingKeepsWithinThePictureBudget)
{
    PageRecording recording;
    recording.setBoundingRect(QRect(0, 0, 100, 100));
    {
        QPainter painter(&recording);
        ShadowLayer layer(painter, QRectF(-1e6, -1e6, 2e6, 2e6), DropShadow({-1000, 0}, 0, Qt::black));
        layer.painter().fillRect(QRectF(-1e6, -1e6, 2e6, 2e6), Qt::red);
    }
    EXPECT_EQ(printed(recording, 1).pixel(50, 50), qRgb(255, 0, 0));
}
