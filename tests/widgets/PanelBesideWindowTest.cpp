#include "support/GeometryPrinting.h"
#include "widgets/fontcolor/FontAndColorPanels.h"
#include "widgets/placement/PanelBesideWindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QRectF Screen(0, 0, 1280, 1024);
const QSizeF Panel(300, 400);

} // namespace

// Beside the window, right before left, its top level with the window's;
// with no room on either side, against the screen's edge on the roomier one;
// never over the program's other panels where it fits below them.
TEST(PanelBesideWindow, GoesBesideTheWindowWhereTheScreenHasRoomAndClearOfTheOtherPanels)
{
    const QRectF inspector(970, 40, 300, 340);
    const struct
    {
        const char *name;
        QRectF window;
        QList<QRectF> others;
        QRectF panel;
    } cases[]{
        {"on the right", QRectF(20, 60, 700, 600), {}, QRectF(728, 60, 300, 400)},
        {"on the left, the right being short of room", QRectF(400, 60, 700, 600), {}, QRectF(92, 60, 300, 400)},
        {"neither side: against the roomier right edge", QRectF(100, 60, 1000, 600), {}, QRectF(980, 60, 300, 400)},
        {"neither side: against the roomier left edge", QRectF(250, 60, 1000, 600), {}, QRectF(0, 60, 300, 400)},
        {"kept on the screen below", QRectF(20, 800, 700, 200), {}, QRectF(728, 624, 300, 400)},
        {"below the inspector standing there", QRectF(100, 40, 1000, 600), {inspector}, QRectF(980, 388, 300, 400)},
        {"over a panel it cannot pass on the screen", QRectF(100, 40, 1000, 600), {QRectF(980, 40, 300, 900)},
         QRectF(980, 40, 300, 400)},
        {"a panel elsewhere is no matter", QRectF(20, 60, 700, 600), {QRectF(20, 700, 300, 200)},
         QRectF(728, 60, 300, 400)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF placed = panelFrameBesideWindow(Panel, c.window, Screen, c.others);
        EXPECT_EQ(placed, c.panel);
        EXPECT_TRUE(Screen.contains(placed));
    }
}

// The program's colour and font panels open beside the document window they
// stand on, not over it, clear of each other; moved by the user, a panel
// comes back where it was left.
TEST(PanelBesideWindow, TheColourAndFontPanelsOpenBesideTheDocumentWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget document;
    document.setGeometry(screen.left() + 10, screen.top() + 10, 150, screen.height() / 2);
    document.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&document));
    FontAndColorPanels &panels = FontAndColorPanels::shared();
    panels.setDocumentWindow(&document);

    panels.toggleColorPanel();
    QColorDialog &colours = *panels.colorPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&colours));
    const QRect colourFrame = colours.frameGeometry();
    EXPECT_FALSE(colourFrame.intersects(document.frameGeometry())) << "over the document";
    EXPECT_EQ(colourFrame.left(), document.frameGeometry().right() + 1 + int(PanelGapBesideWindow));
    EXPECT_EQ(colourFrame.top(), document.frameGeometry().top());
    EXPECT_TRUE(screen.contains(colourFrame));

    panels.toggleFontPanel();
    QFontDialog &fonts = *panels.fontPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fonts));
    if (screen.height() - colourFrame.bottom() > fonts.frameGeometry().height() + PanelGapBesideWindow) {
        EXPECT_FALSE(fonts.frameGeometry().intersects(colourFrame)) << "over the colour panel";
    }
    EXPECT_FALSE(fonts.frameGeometry().intersects(document.frameGeometry()));

    const QPoint movedTo = colourFrame.topLeft() + QPoint(30, 20);
    colours.move(movedTo);
    panels.toggleColorPanel();
    EXPECT_FALSE(colours.isVisible());
    panels.toggleColorPanel();
    EXPECT_EQ(colours.frameGeometry().topLeft(), movedTo) << "where it was left";
    panels.toggleColorPanel();
    panels.toggleFontPanel();
}
