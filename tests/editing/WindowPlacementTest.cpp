#include "editing/window/WindowPlacement.h"

#include <QMargins>
#include <gtest/gtest.h>

TEST(WindowPlacement, StoredPlaceThenLastSizeCascadedFromTheFrontWindowOrAtTheScreensTopLeft)
{
    constexpr int Cascade = WindowPlacement::CascadeOffset;
    const QRect screen(0, 30, 1600, 1000);
    const QMargins frame(1, 24, 1, 1);
    const QSize ownSize(900, 700);
    struct Case
    {
        const char *name;
        QRect stored;
        QSize lastClosed;
        std::optional<QRect> reference;
        QRect expected;
        bool cascaded;
    };
    const Case cases[] = {
        {"saved with its place: exactly there", QRect(200, 150, 640, 480), QSize(800, 600), QRect(0, 30, 300, 300),
         QRect(200, 150, 640, 480), false},
        {"first window of the run: the screen's top-left", {}, {}, std::nullopt,
         QRect(QPoint(1, 54), ownSize), true},
        {"the last closed window's size", {}, QSize(800, 600), std::nullopt, QRect(QPoint(1, 54), QSize(800, 600)),
         true},
        {"a last size without height is not used", {}, QSize(800, 0), std::nullopt, QRect(QPoint(1, 54), ownSize),
         true},
        {"cascaded from the front window", {}, {}, QRect(100, 80, 902, 725),
         QRect(QPoint(100 + Cascade + 1, 80 + Cascade + 24), ownSize), true},
        {"a cascade that would leave the screen starts again", {}, {}, QRect(680, 300, 902, 725),
         QRect(QPoint(1, 54), ownSize), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement placed =
            WindowPlacement::place({c.stored, c.lastClosed, ownSize, c.reference, screen, frame});
        EXPECT_EQ(placed.contentRect, c.expected);
        EXPECT_EQ(placed.cascaded, c.cascaded);
    }
}
