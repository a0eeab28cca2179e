/*
 * Checks a view that fills itself with a gradient between two colours and can serve as a handle
 * for moving its window. The drawing tests render the view into a transparent picture and compare
 * pixels at its edges with the colours set. The dragging test sends a press, a move and a release
 * and reads the window's position, first with moving switched off and then with it on.
 */
#include "support/RenderOutput.h"
#include "widgets/gradient/KWGradientView.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

QImage rendered(KWGradientView &view, const QString &name)
{
    QImage picture(view.size(), QImage::Format_ARGB32);
    // Starting from transparent keeps the view's own alpha readable in the result.
    picture.fill(Qt::transparent);
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    keepRendering(picture, name);
    return picture;
}

void expectColorNear(const QColor &actual, const QColor &expected)
{
    // The tolerance leaves room for rounding and for the outermost pixels lying slightly inside
    // the gradient's ends.
    EXPECT_NEAR(actual.red(), expected.red(), 3);
    EXPECT_NEAR(actual.green(), expected.green(), 3);
    EXPECT_NEAR(actual.blue(), expected.blue(), 3);
    EXPECT_NEAR(actual.alpha(), expected.alpha(), 3);
}

TEST(KWGradientViewTest, StartsWithAPaleGreyToNearWhiteFromTheTopDown)
{
    KWGradientView view;
    view.resize(120, 60);
    EXPECT_FALSE(view.mouseDownCanMoveWindow());
    EXPECT_FALSE(view.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(view.angle(), 0);
    EXPECT_NEAR(view.startColor().redF(), 0.8333, 0.005);
    EXPECT_NEAR(view.endColor().redF(), 0.975, 0.005);

    const QImage picture = rendered(view, QStringLiteral("gradient_view_default"));
    expectColorNear(picture.pixelColor(60, 0), view.startColor());
    expectColorNear(picture.pixelColor(60, 59), view.endColor());
    // Equal colours at both ends of a row show that the gradient runs straight down.
    EXPECT_EQ(picture.pixelColor(0, 30), picture.pixelColor(119, 30));
}

TEST(KWGradientViewTest, TurnsItsGradientByTheAngleAndLetsTranslucentColoursShowThrough)
{
    KWGradientView view;
    view.resize(120, 60);
    view.setStartColor(QColor(255, 0, 0, 128));
    view.setEndColor(QColor(0, 0, 255, 128));
    view.setAngle(90);
    const QImage picture = rendered(view, QStringLiteral("gradient_view_turned"));
    const QColor left = picture.pixelColor(0, 30);
    const QColor right = picture.pixelColor(119, 30);
    // At 90 degrees the colours change along a row and stay the same down a column, the reverse of
    // the default. Which side is red is left open.
    EXPECT_NE(left, right);
    EXPECT_EQ(picture.pixelColor(60, 0), picture.pixelColor(60, 59));
    // One end red, the other blue, both half transparent.
    EXPECT_EQ(std::max(left.red(), right.red()) > 240, std::max(left.blue(), right.blue()) > 240);
    EXPECT_NEAR(left.alpha(), 128, 2);
}

// Presses at `from` inside the view, drags to `to` and lets go, in global coordinates.
void drag(KWGradientView &view, const QPoint &from, const QPoint &to)
{
    // Local points are worked out when each event is built, since the window may have moved in
    // between. After a drag that moves it, the release falls on the same spot of the view as the
    // press.
    const QPoint local = view.mapFromGlobal(from);
    QMouseEvent press(QEvent::MouseButtonPress, local, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent move(QEvent::MouseMove, view.mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, view.mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
}

TEST(KWGradientViewTest, DragsItsWindowOnlyWhenAllowed)
{
    QWidget window;
    window.resize(300, 200);
    window.move(100, 100);
    auto *bar = new KWGradientView(&window);
    bar->setGeometry(0, 170, 300, 30);
    window.show();
    // Taken once for both drags. It still lies on the bar the second time because the first drag
    // leaves the window in place.
    const QPoint grab = bar->mapToGlobal(QPoint(20, 10));

    drag(*bar, grab, grab + QPoint(30, 20));
    EXPECT_EQ(window.pos(), QPoint(100, 100));

    bar->setMouseDownCanMoveWindow(true);
    drag(*bar, grab, grab + QPoint(30, 20));
    // The window moves by the pointer's way: 100 + 30 and 100 + 20.
    EXPECT_EQ(window.pos(), QPoint(130, 120));
}

} // namespace
