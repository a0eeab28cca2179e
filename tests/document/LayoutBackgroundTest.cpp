#include "LayoutFixture.h"

#include "graphics/ColorAdditions.h"
#include "model/CalendarImage.h"
#include "support/RenderOutput.h"

#include <QPainter>
#include <QTemporaryDir>

namespace {

const QColor Backstop(128, 128, 128);

void expectPixel(const QImage &picture, int x, int y, const QColor &expected, int within = 3)
{
    const QColor actual = picture.pixelColor(x, y);
    EXPECT_NEAR(actual.red(), expected.red(), within) << "at " << x << "," << y;
    EXPECT_NEAR(actual.green(), expected.green(), within) << "at " << x << "," << y;
    EXPECT_NEAR(actual.blue(), expected.blue(), within) << "at " << x << "," << y;
}

QColor over(const QColor &top, const QColor &bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

// A 200 by 100 page, drawn as the page view does: its own colour first where
// the page needs one, then the background.
class LayoutBackgroundTest : public LayoutTest
{
protected:
    QImage render(const QString &name, const QRectF &updateRect = QRectF(0, 0, 200, 100))
    {
        QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
        picture.fill(layout->needsBackStopToDraw() ? Backstop : QColor(Qt::magenta));
        QPainter painter(&picture);
        layout->drawBackgroundRect(painter, QRectF(0, 0, 200, 100), updateRect);
        painter.end();
        keepRendering(picture, QStringLiteral("LayoutBackground_") + name);
        return picture;
    }
};

} // namespace

TEST_F(LayoutBackgroundTest, NoneSolidAndTranslucentColours)
{
    layout->setBackgroundColorMode(0);
    expectPixel(render(QStringLiteral("none")), 100, 50, Backstop);

    layout->setBackgroundColorMode(1);
    layout->setBackgroundColor(QColor(200, 40, 40));
    const QImage solid = render(QStringLiteral("solid"), QRectF(0, 0, 100, 100));
    expectPixel(solid, 50, 50, QColor(200, 40, 40));
    EXPECT_EQ(solid.pixelColor(150, 50), QColor(Qt::magenta)) << "only the part being drawn";

    const QColor translucent(0, 0, 255, 128);
    layout->setBackgroundColor(translucent);
    expectPixel(render(QStringLiteral("translucent")), 100, 50, over(translucent, Backstop));
}

TEST_F(LayoutBackgroundTest, AnAngledGradientRunsFromTheStartColourToTheEndColour)
{
    layout->setBackgroundColorMode(2);
    layout->setBackgroundColor(QColor(255, 0, 0));
    layout->setBackgroundEndColor(QColor(0, 0, 255));
    layout->setBackgroundColorAngle(0);
    const QImage down = render(QStringLiteral("gradient_0"));
    expectPixel(down, 100, 0, QColor(255, 0, 0), 8);
    expectPixel(down, 100, 99, QColor(0, 0, 255), 8);
    expectPixel(down, 5, 50, QColor(128, 0, 128), 8);

    layout->setBackgroundColorAngle(90);
    const QImage across = render(QStringLiteral("gradient_90"));
    expectPixel(across, 100, 5, QColor(128, 0, 128), 8);
    EXPECT_NE(across.pixelColor(2, 50), across.pixelColor(197, 50));
}

TEST_F(LayoutBackgroundTest, ThePictureLiesOverTheColourAndAHoveringFileTintsThePage)
{
    layout->setBackgroundColorMode(1);
    layout->setBackgroundColor(Qt::white);
    QImage stripe(20, 10, QImage::Format_ARGB32);
    stripe.fill(Qt::transparent);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            stripe.setPixelColor(x, y, QColor(0, 160, 0));
    layout->backgroundImage()->setName(document.addPastedImage(stripe, QStringLiteral("stripe")));
    layout->backgroundImage()->setImageMode(CalendarImage::StretchedMode);
    const QImage withPicture = render(QStringLiteral("picture"));
    expectPixel(withPicture, 50, 50, QColor(0, 160, 0)); // stretched over the page
    expectPixel(withPicture, 150, 50, QColor(Qt::white));

    layout->background().dragEntered();
    expectPixel(render(QStringLiteral("hover")), 150, 50, over(dropTargetHighlightColor(), Qt::white));
    layout->background().dragExited();
    expectPixel(render(QStringLiteral("after_hover")), 150, 50, QColor(Qt::white));
}

TEST_F(LayoutBackgroundTest, DroppingAPictureFileMakesItTheBackground)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sky.png"));
    QImage sky(8, 8, QImage::Format_RGB32);
    sky.fill(QColor(30, 60, 200));
    ASSERT_TRUE(sky.save(path));

    EXPECT_FALSE(layout->background().performDrag(42, LayoutBackground::DraggedFilePath));
    layout->background().performDrag(QStringLiteral("/no/such/picture.png"), LayoutBackground::DraggedFilePath);
    EXPECT_TRUE(layout->backgroundImage()->image().isNull()) << "a path to no picture changes nothing";

    layout->background().dragEntered();
    EXPECT_TRUE(layout->background().isHandlingExternalDrag());
    EXPECT_TRUE(layout->background().performDrag(path, LayoutBackground::DraggedFilePath));
    EXPECT_FALSE(layout->background().isHandlingExternalDrag()) << "the tint goes with the drop";
    EXPECT_FALSE(layout->backgroundImage()->image().isNull());
    expectPixel(render(QStringLiteral("dropped")), 100, 50, QColor(30, 60, 200));
}

TEST_F(LayoutBackgroundTest, ThePageNeedsTheViewsColourUnlessItsOwnIsOpaque)
{
    const struct
    {
        int mode;
        QColor start;
        QColor end;
        bool needsBackStop;
    } cases[] = {
        {0, Qt::white, Qt::white, true},
        {1, Qt::white, QColor(0, 0, 0, 10), false},
        {1, QColor(255, 255, 255, 128), Qt::white, true},
        {2, Qt::white, Qt::black, false},
        {2, Qt::white, QColor(0, 0, 0, 254), true},
        {2, QColor(0, 0, 0, 254), Qt::white, true},
        {5, Qt::white, Qt::white, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.start.alpha() << "/" << c.end.alpha());
        layout->setBackgroundColorMode(c.mode);
        layout->setBackgroundColor(c.start);
        layout->setBackgroundEndColor(c.end);
        EXPECT_EQ(layout->needsBackStopToDraw(), c.needsBackStop);
    }
}
