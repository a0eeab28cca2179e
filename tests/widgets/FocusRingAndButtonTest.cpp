/*
 * Renders two widgets into images and judges them by single pixels: the focus ring of a scroll
 * view and the capsule shape of a button. The images also go to keepRendering() under the names
 * given.
 */
#include "widgets/views/KWFocusRingScrollView.h"
#include "widgets/views/RoundRectButton.h"

#include "support/RenderOutput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
QImage rendered(QWidget &widget, const QString &name)
{
    // A new QImage has undefined content, so it is cleared first; pixels that no widget paints
    // then keep an alpha of 0.
    QImage picture(widget.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the window's background out of the picture,
    // which would otherwise fill the button's clear corners.
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    keepRendering(picture, name);
    return picture;
}
} // namespace

TEST(FocusRingScrollViewTest, TheRingShowsWhileTheDocumentViewHasTheFocus)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *scrollView = new KWFocusRingScrollView;
    auto *document = new QWidget;
    document->setFocusPolicy(Qt::StrongFocus);
    document->setFixedSize(400, 400);
    scrollView->setWidget(document);
    auto *field = new QLineEdit;
    layout->addWidget(scrollView);
    layout->addWidget(field);
    window.resize(200, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget has the keyboard focus only while its window is active, so the focus checks have to
    // wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_GT(scrollView->frameWidth(), 0);

    const QColor highlight = scrollView->palette().color(QPalette::Active, QPalette::Highlight);
    const auto ringPixel = [&](const QString &name) {
        // The middle of the top row lies in the frame, where the ring is drawn, and away from the
        // corners.
        return rendered(*scrollView, name).pixelColor(scrollView->width() / 2, 0);
    };

    field->setFocus();
    EXPECT_FALSE(scrollView->showsFocusRing());
    EXPECT_NE(ringPixel("focus_ring_off"), highlight);

    document->setFocus();
    EXPECT_TRUE(scrollView->showsFocusRing());
    EXPECT_EQ(ringPixel("focus_ring_on"), highlight);

    field->setFocus();
    EXPECT_NE(ringPixel("focus_ring_off_again"), highlight);
}

TEST(RoundRectButtonTest, DrawsACapsuleThatDarkensWhilePressed)
{
    RoundRectButton button(QStringLiteral("Add"));
    button.resize(80, 22);
    const QImage up = rendered(button, "round_rect_button");
    button.setDown(true);
    const QImage down = rendered(button, "round_rect_button_pressed");

    // Round ends: the corners stay clear, the middle of each end is drawn.
    EXPECT_EQ(qAlpha(up.pixel(0, 0)), 0);
    // For a button of 80 by 22 the last pixel is (79, 21), and row 11 is the middle of its height.
    EXPECT_EQ(qAlpha(up.pixel(79, 21)), 0);
    EXPECT_GT(qAlpha(up.pixel(1, 11)), 0);
    // Left of the label, where only the bezel is.
    const QPoint bezel(8, 11);
    EXPECT_GT(qGray(up.pixel(bezel)), 200);
    // Pressing must darken the bezel by more than 20 of the 255 grey levels, so a slight rendering
    // difference is not enough.
    EXPECT_LT(qGray(down.pixel(bezel)), qGray(up.pixel(bezel)) - 20);
}
