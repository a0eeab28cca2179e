#include "DisplayItemFixture.h"

#include "graphics/ColorAdditions.h"
#include "support/RenderOutput.h"

#include <QPainter>

namespace {

const QSize PageSize(130, 130);

QImage blankPage()
{
    QImage page(PageSize, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    return page;
}

void expectColor(const QImage &page, const QPoint &at, const QColor &expected, int within = 6)
{
    const QColor actual = page.pixelColor(at);
    const auto trace = [&] {
        return testing::Message() << "at " << at.x() << "," << at.y() << ": " << actual.name().toStdString();
    };
    EXPECT_NEAR(actual.red(), expected.red(), within) << trace();
    EXPECT_NEAR(actual.green(), expected.green(), within) << trace();
    EXPECT_NEAR(actual.blue(), expected.blue(), within) << trace();
}

QColor overWhite(const QColor &top)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + 1 - a, top.greenF() * a + 1 - a, top.blueF() * a + 1 - a);
}

// The point `distance` points inside the middle of the turned element's top edge.
QPoint belowTopMiddle(const DisplayItem &element, qreal distance)
{
    const QPointF middle = element.geometry().visPoints()[1];
    const QPointF towardsCentre = element.geometry().centerPoint() - middle;
    return (middle + towardsCentre / std::hypot(towardsCentre.x(), towardsCentre.y()) * distance).toPoint();
}

// The new 100-point square at (10.5, 10.5) of the fixture, drawn on a white page.
class ElementDrawingTest : public DisplayItemTest
{
protected:
    QImage drawDirectly(const QString &name)
    {
        QImage page = blankPage();
        QPainter painter(&page);
        item->draw(painter, ElementSelection::Unselected);
        painter.end();
        keepRendering(page, QStringLiteral("ElementDrawing_") + name);
        return page;
    }

    QImage drawCached(const QString &name, qreal zoom = 1)
    {
        QImage page(PageSize * zoom, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.scale(zoom, zoom);
        item->fastDrawRect(painter, QRectF(QPointF(), PageSize), ElementSelection::Unselected,
                           ElementDrawingCache::Output::Display);
        painter.end();
        keepRendering(page, QStringLiteral("ElementDrawing_cached_") + name);
        return page;
    }

    void setLook(int fillMode, int frameMode, float frameThickness)
    {
        item->setFillMode(fillMode);
        item->setFrameMode(frameMode);
        item->setFrameThickness(frameThickness);
    }

    void turnWithGradientAndFrame(float rotation)
    {
        item->setFillMode(DisplayItem::GradientFill);
        item->setFillColor(QColor(255, 0, 0));
        item->setFillEndColor(QColor(0, 0, 255));
        item->setFillAngle(0);
        item->setFrameColor(QColor(0, 0, 0));
        item->setFrameThickness(4);
        item->setRotation(rotation);
    }
};

} // namespace

TEST_F(ElementDrawingTest, ATurnedElementFillsItsOutlineWithTheGradientAndStrokesItsFrame)
{
    turnWithGradientAndFrame(30);
    const QImage page = drawDirectly(QStringLiteral("turned"));

    // The gradient runs down the element's own axis: red at its turned top,
    // blue at its turned bottom, half way in the middle.
    expectColor(page, belowTopMiddle(*item, 8), QColor(235, 0, 20), 20);
    expectColor(page, belowTopMiddle(*item, 92), QColor(20, 0, 235), 20);
    expectColor(page, QPoint(60, 60), QColor(128, 0, 128), 12);
    // The frame on the turned edge, the page outside the turned outline.
    expectColor(page, item->geometry().visPoints()[1].toPoint(), Qt::black, 40);
    expectColor(page, QPoint(13, 13), Qt::white, 0);
    expectColor(page, QPoint(108, 108), Qt::white, 0);
}

TEST_F(ElementDrawingTest, AGradientHasTheFillColourUnderItExceptInTheCache)
{
    setLook(DisplayItem::GradientFill, 0, 0);
    item->setFillColor(QColor(255, 0, 0));
    item->setFillEndColor(Qt::transparent);
    const QPoint nearEnd(60, 108);
    expectColor(drawDirectly(QStringLiteral("underlay")), nearEnd, QColor(255, 0, 0), 10);
    const QColor cached = drawCached(QStringLiteral("no_underlay")).pixelColor(nearEnd);
    EXPECT_GT(cached.green(), 230) << "the translucent end shows the page, not the fill colour";
}

TEST_F(ElementDrawingTest, OnlyAFrameModeAndAThicknessStrokeTheFrame)
{
    const struct
    {
        int frameMode;
        float thickness;
        bool stroked;
    } cases[] = {
        {0, 5, false},
        {1, 0, false},
        {1, 3, true},
        {2, 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.frameMode << " thickness " << c.thickness);
        setLook(DisplayItem::NoFill, c.frameMode, c.thickness);
        expectColor(drawDirectly(QStringLiteral("frame")), QPoint(60, 10), c.stroked ? Qt::black : Qt::white, 30);
    }
}

TEST_F(ElementDrawingTest, DrawingRegistersNoUndoStep)
{
    turnWithGradientAndFrame(10);
    settle();
    drawDirectly(QStringLiteral("quiet"));
    drawCached(QStringLiteral("quiet"));
    settle();
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(ElementDrawingTest, AnElementWithoutVisibleFillOrFrameOrNearlyTransparentNeedsASelectionFrame)
{
    const struct
    {
        const char *label;
        int fillMode;
        QColor fill;
        int frameMode;
        float thickness;
        float alpha;
        bool needsFrame;
    } cases[] = {
        {"neither fill nor frame", DisplayItem::NoFill, Qt::white, 0, 1, 1, true},
        {"a faint fill", DisplayItem::SolidFill, QColor(0, 0, 0, 12), 0, 1, 1, true},
        {"a frame of no thickness", DisplayItem::NoFill, Qt::white, 1, 0, 1, true},
        {"a fill, the element at 40%", DisplayItem::SolidFill, QColor(0, 0, 0, 128), 0, 1, 0.4f, true},
        {"a fill, the element at 41%", DisplayItem::SolidFill, QColor(0, 0, 0, 128), 0, 1, 0.41f, false},
        {"a frame only", DisplayItem::NoFill, Qt::white, 1, 1, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        item->setFillMode(c.fillMode);
        item->setFillColor(c.fill);
        item->setFrameMode(c.frameMode);
        item->setFrameThickness(c.thickness);
        item->setAlpha(c.alpha);
        EXPECT_EQ(item->needsSelectionFrame(), c.needsFrame);
    }
}

TEST_F(ElementDrawingTest, HandlesCountOnlyForASelectedElement)
{
    const ElementHitTesting hits = item->hitTesting();
    EXPECT_EQ(ElementHitTesting::controlPointRect(QPointF(10.5, 20.5)), QRectF(6, 16, 8, 8));

    // Handle 0 sits on the corner (10.5, 10.5); its square holds its top-left
    // edges, not its bottom-right ones.
    EXPECT_EQ(item->geometry().hitTestInControlPoint(QPointF(6.5, 6.5)), 0);
    EXPECT_EQ(item->geometry().hitTestInControlPoint(QPointF(14.5, 10.5)), -1);
    EXPECT_EQ(item->geometry().hitTestInControlPoint(QPointF(110.5, 60.5)), 3);

    const QPointF onHandleOutside(8, 8);
    EXPECT_TRUE(hits.hitTest(onHandleOutside, ElementSelection::Selected));
    EXPECT_FALSE(hits.hitTest(onHandleOutside, ElementSelection::Unselected));
    EXPECT_TRUE(hits.hitTest(QPointF(60, 60), ElementSelection::Unselected));
    EXPECT_FALSE(hits.hitTest(QPointF(115, 60), ElementSelection::Unselected));
}

TEST_F(ElementDrawingTest, ARubberBandMeetsTheTurnedOutlineNotItsBounds)
{
    item->setRotation(45);
    const ElementHitTesting hits = item->hitTesting();
    EXPECT_TRUE(hits.intersectsRect(QRectF(55, 55, 10, 10)));
    EXPECT_TRUE(hits.intersectsRect(QRectF(0, 55, 12, 10))) << "over the left point of the diamond";
    EXPECT_FALSE(hits.intersectsRect(QRectF(-10, -10, 20, 20))) << "inside the bounds, off the outline";
    EXPECT_FALSE(hits.intersectsRect(QRectF(200, 200, 10, 10)));
}

TEST_F(ElementDrawingTest, HandleAnglesAreSeenFromTheCentreAndTurnWithTheElement)
{
    const struct
    {
        float rotation;
        int handle;
        qreal degrees;
    } cases[] = {
        {0, 3, 0}, {0, 5, 90}, {0, 7, 180}, {0, 1, -90}, {0, 0, -135}, {30, 3, 30}, {30, 5, 120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " handle " << c.handle);
        item->setRotation(c.rotation);
        EXPECT_NEAR(item->geometry().currentAngleForControlPoint(c.handle), c.degrees, 0.5);
    }
}

TEST_F(ElementDrawingTest, InsetRectanglesStepInsideTheCornerCurveAndTheMargins)
{
    const ElementRects rects = item->rects();
    EXPECT_EQ(rects.basePointsDisplayRect(), QRectF(10.5, 10.5, 100, 100));
    EXPECT_EQ(rects.rectifiedBasePointsDisplayRect(), QRectF(10.5, 10.5, 100, 100));
    EXPECT_EQ(rects.normalizedBasePointsDisplayRect(), QRectF(-49.5, -49.5, 100, 100));

    item->setCornerRadius(20);
    item->setLeftMargin(1);
    item->setTopMargin(2);
    item->setRightMargin(3);
    item->setBottomMargin(4);
    const qreal curve = 20 * (1 - 0.707);
    const QRectF inset = rects.basePointsDisplayRectInsetForCornerCurveAndMargins();
    EXPECT_NEAR(inset.x(), 10.5 + curve + 1, 1e-4);
    EXPECT_NEAR(inset.y(), 10.5 + curve + 2, 1e-4);
    EXPECT_NEAR(inset.width(), 100 - 2 * curve - 4, 1e-4);
    EXPECT_NEAR(inset.height(), 100 - 2 * curve - 6, 1e-4);
    const QRectF title = item->titleRect();
    EXPECT_EQ(title.size(), inset.size());
    EXPECT_EQ(title.x(), std::floor(-inset.width() / 2) + 0.5) << "centred on the element, on half points";

    // Margins wider than a small element leave nothing, not a negative size.
    item->setLeftMargin(70);
    item->setRightMargin(70);
    const QRectF squeezed = rects.rectifiedBasePointsDisplayRectInsetForCornerCurveAndMargins();
    EXPECT_EQ(squeezed.width(), 0);
    EXPECT_GT(squeezed.height(), 0);
}

TEST_F(ElementDrawingTest, AHoveringDragTintsTheOutlineOrTheGivenRectangleOverTheCache)
{
    setLook(DisplayItem::SolidFill, 0, 0);
    const auto tinted = [](const QImage &page, const QPoint &at) { return page.pixelColor(at) != QColor(Qt::white); };
    const auto finalDraw = [this](const QRectF &rect) {
        QImage page(PageSize, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter painter(&page);
        item->drawing().nonCachedFinalDrawForExternalDragInRect(painter, rect);
        return page;
    };
    EXPECT_FALSE(tinted(finalDraw(QRectF()), QPoint(60, 60))) << "no drag, no tint";

    item->drawing().setHandlingExternalDrag(true);
    EXPECT_EQ(redrawCount, 0);
    EventLoopTurn::finish();
    EXPECT_EQ(redrawCount, 1);
    const QImage whole = finalDraw(QRectF());
    expectColor(whole, QPoint(60, 60), overWhite(dropTargetHighlightColor()), 3);
    const QImage part = finalDraw(QRectF(10.5, 10.5, 20, 20));
    EXPECT_TRUE(tinted(part, QPoint(20, 20)));
    EXPECT_FALSE(tinted(part, QPoint(60, 60)));

    // Drawn over the element's cached look by its final draw.
    expectColor(drawCached(QStringLiteral("drag")), QPoint(60, 60), overWhite(dropTargetHighlightColor()), 3);
}
