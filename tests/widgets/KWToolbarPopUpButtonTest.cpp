/*
 * Tests a toolbar button that shows a picture with a small arrow beside it and opens a menu. Most
 * cases draw the button's cell by itself into a white picture and find the parts by colour: the
 * flat picture by its exact colour, the arrow as dark grey. The last case clicks a whole button
 * and looks at the menu and the pressed face while the menu is open.
 */
#include "support/RenderOutput.h"
#include "widgets/toolbar/KWToolbarPopUpButton.h"

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QImage solidPicture(const QColor &colour)
{
    QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

QImage renderCell(const KWToolbarPopUpButtonCell &cell, const QSize &size, PopUpButtonLook look, const QString &name)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is saved and returned.
        QPainter painter(&picture);
        cell.drawWithFrame(painter, QRectF(QPointF(0, 0), size), look);
    }
    keepRendering(picture, name);
    return picture;
}

template<class Test>
QRect boundsWhere(const QImage &picture, Test test)
{
    // Starts as a null rectangle and grows by each matching pixel. With no match it stays null,
    // which the tests compare with QRect().
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (test(picture.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QRect boundsOf(const QImage &picture, const QColor &colour)
{
    return boundsWhere(picture, [&](const QColor &pixel) { return pixel == colour; });
}

// Where the dark grey arrow has left its ink.
QRect arrowInk(const QImage &picture)
{
    return boundsWhere(picture, [](const QColor &pixel) {
        // Equal channels rule out the coloured pictures, and the limit of 128 rules out the white
        // ground and the arrow's paler edges.
        return pixel.red() == pixel.green() && pixel.green() == pixel.blue() && pixel.red() < 128;
    });
}

} // namespace

TEST(KWToolbarPopUpButtonCell, ThePictureSizeFollowsTheFramesShorterSideAndTheArrowStandsBesideIt)
{
    KWToolbarPopUpButtonCell cell;
    cell.setPopUpImage(solidPicture(Qt::blue));
    // The places follow from a square as wide as the frame's shorter side, centred across the
    // frame, with the picture at its bottom left. In 50 x 32 the square starts at (50 - 32) / 2 =
    // 9 and the arrow one column past it, at 9 + 32 + 1 = 42. In 40 x 40 the square starts at 0,
    // the picture at 40 - 32 = 8 down, and the arrow at 41, outside the frame. The arrow's top is
    // 10 above the frame's bottom.
    const struct
    {
        QSize frame;
        QRect picture;
        QRect arrow;
    } cases[] = {
        // A toolbar item: the 32-point picture, the arrow right of it.
        {QSize(50, 32), QRect(9, 0, 32, 32), QRect(42, 22, 6, 5)},
        {QSize(40, 40), QRect(0, 8, 32, 32), QRect(41, 30, 6, 5)},
        // Under 32 points the 24-point picture.
        {QSize(28, 28), QRect(0, 4, 24, 24), QRect(29, 18, 6, 5)},
        {QSize(20, 20), QRect(0, 0, 20, 20), QRect(21, 10, 6, 5)},
    };
    for (const auto &sample : cases) {
        const QImage picture = renderCell(cell, sample.frame, PopUpButtonLook::Normal,
                                          QStringLiteral("toolbar_popup_%1x%2").arg(sample.frame.width()).arg(sample.frame.height()));
        EXPECT_EQ(boundsOf(picture, Qt::blue), sample.picture) << sample.frame.width();
        // The arrow's darker half lies inside its triangle's box; beyond a
        // square frame it is out of sight.
        if (sample.arrow.right() < sample.frame.width())
            EXPECT_TRUE(sample.arrow.contains(arrowInk(picture))) << sample.frame.width();
        else
            EXPECT_EQ(arrowInk(picture), QRect()) << sample.frame.width();
    }
}

TEST(KWToolbarPopUpButtonCell, PressedPicturesAreDerivedUntilOneIsGivenAndFollowANewPicture)
{
    KWToolbarPopUpButtonCell cell;
    const QSize frame(50, 32);
    const auto pressedColour = [&] {
        // Each call draws the cell again and samples the middle of the picture, so it shows the
        // cell's present state.
        return renderCell(cell, frame, PopUpButtonLook::Pressed, QStringLiteral("toolbar_popup_pressed")).pixelColor(25, 16);
    };

    cell.setPopUpImage(solidPicture(Qt::blue));
    const QColor derived = pressedColour();
    // The derived picture is a darker version of the same blue, with no red mixed in.
    EXPECT_LT(derived.blue(), 255);
    EXPECT_EQ(derived.red(), 0);

    // A new picture takes a pressed pair derived from it, not the old one's.
    cell.setPopUpImage(solidPicture(Qt::green));
    EXPECT_GT(pressedColour().green(), 0);
    EXPECT_EQ(pressedColour().blue(), 0);

    cell.setAlternatePopUpImage(solidPicture(Qt::yellow));
    EXPECT_EQ(pressedColour(), QColor(Qt::yellow));
    // A pressed picture that was given outlasts a change of the normal one.
    cell.setPopUpImage(solidPicture(Qt::blue));
    EXPECT_EQ(pressedColour(), QColor(Qt::yellow));

    // An empty image takes the given picture away. The normal picture is blue again, so the
    // derived colour has to match the first one.
    cell.setAlternatePopUpImage(QImage());
    EXPECT_EQ(pressedColour(), derived);
}

TEST(KWToolbarPopUpButtonCell, WithoutAPictureItFramesItselfInRedAndDrawsNoArrow)
{
    KWToolbarPopUpButtonCell cell;
    const QImage picture = renderCell(cell, QSize(50, 32), PopUpButtonLook::Normal, QStringLiteral("toolbar_popup_missing"));
    // The red frame runs along the outer edge; the limit on green allows for a line blended with
    // the white ground. The middle stays empty.
    EXPECT_EQ(picture.pixelColor(0, 16).red(), 255);
    EXPECT_LT(picture.pixelColor(0, 16).green(), 128);
    EXPECT_EQ(picture.pixelColor(25, 16), QColor(Qt::white));
    EXPECT_EQ(arrowInk(picture), QRect());

    cell.setPopUpImage(solidPicture(Qt::blue));
    // With a picture set, the missing arrow is now due to this switch alone.
    cell.setDrawPopUpArrow(false);
    EXPECT_EQ(arrowInk(renderCell(cell, QSize(50, 32), PopUpButtonLook::Normal, QStringLiteral("toolbar_popup_no_arrow"))),
              QRect());
}

TEST(KWToolbarPopUpButton, AClickOpensTheMenuBelowTheButtonAndShowsThePressedPictureMeanwhile)
{
    KWToolbarPopUpButton button;
    button.setPopUpImage(solidPicture(Qt::blue));
    QMenu menu;
    menu.addAction(QStringLiteral("Month Grid"));
    button.setMenu(&menu);
    button.resize(50, 32);
    button.show();

    QRect menuPlace;
    QColor pressedFace;
    // Queued before the click, so that it runs while the menu is open. It notes the menu's place
    // and the button's face, then closes the menu. A menu that is not visible leaves a null
    // rectangle, which fails the check after the click.
    QTimer::singleShot(0, &menu, [&] {
        menuPlace = menu.isVisible() ? menu.geometry() : QRect();
        pressedFace = button.grab().toImage().pixelColor(25, 16);
        menu.close();
    });
    QTest::mouseClick(&button, Qt::LeftButton);

    ASSERT_TRUE(menuPlace.isValid());
    // The menu may not cover the button: its top is at or below the button's lower edge on the
    // screen.
    EXPECT_GE(menuPlace.top(), button.mapToGlobal(QPoint(0, button.height())).y());
    EXPECT_LT(pressedFace.blue(), 255);
    // With the menu closed the button is back to its normal picture.
    EXPECT_EQ(button.grab().toImage().pixelColor(25, 16), QColor(Qt::blue));
}
