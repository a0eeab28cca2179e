#include "editing/window/WindowPlacement.h"

#include <QMargins>
#include <gtest/gtest.h>

#include <algorithm>

TEST(WindowPlacement, StoredPlaceThenLastSizeCascadedFromTheFrontWindowWithTheWholeFrameOnTheScreen)
{
    const QRect screen(0, 30, 1600, 1000);
    const QMargins frame(1, 24, 1, 1);
    const QSize ownSize(900, 700);
    struct Case
    {
        const char *name;
        QRect stored;
        QSize lastClosed;
        std::optional<QRect> reference;
        std::variant<WindowPlacement::FrameTopLeft, WindowPlacement::ContentTopLeft> corner;
        QSize contentSize;
    };
    using Frame = WindowPlacement::FrameTopLeft;
    using Content = WindowPlacement::ContentTopLeft;
    const Case cases[] = {
        {"saved with its place: there", QRect(200, 150, 640, 480), QSize(800, 600), QRect(0, 30, 300, 300),
         Content{QPoint(200, 150)}, QSize(640, 480)},
        {"saved at the screen's top: the title bar comes down onto it", QRect(0, 0, 640, 480), {}, std::nullopt,
         Content{QPoint(1, 54)}, QSize(640, 480)},
        {"saved partly off this screen: moved onto it", QRect(1500, 900, 640, 480), {}, std::nullopt,
         Content{QPoint(959, 549)}, QSize(640, 480)},
        {"first window of the run: the screen's top-left", {}, {}, std::nullopt, Frame{QPoint(0, 30)}, ownSize},
        {"the last closed window's size", {}, QSize(800, 600), std::nullopt, Frame{QPoint(0, 30)}, QSize(800, 600)},
        {"a last size without height is not used", {}, QSize(800, 0), std::nullopt, Frame{QPoint(0, 30)}, ownSize},
        {"larger than the screen: made smaller", {}, QSize(2000, 1500), std::nullopt, Frame{QPoint(0, 30)}, QSize(1598, 975)},
        {"cascaded from the front window by its title bar's height", {}, {}, QRect(100, 80, 902, 725),
         Frame{QPoint(124, 104)}, ownSize},
        {"a cascade that would leave the screen goes on from its edges", {}, {}, QRect(680, 300, 902, 725),
         Frame{QPoint(0, 30)}, ownSize},
        {"going on from the edges never lands exactly on the front window", {}, QSize(1590, 960),
         QRect(0, 30, 1592, 985), Frame{QPoint(8, 45)}, QSize(1590, 960)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement placed =
            WindowPlacement::place({c.stored, c.lastClosed, ownSize, c.reference, screen, frame});
        EXPECT_EQ(placed.corner, c.corner);
        EXPECT_EQ(placed.contentSize, c.contentSize);
        const QPoint frameTopLeft = std::visit(
            [&frame](const auto &corner) {
                if constexpr (std::is_same_v<std::decay_t<decltype(corner)>, Content>)
                    return corner.value - QPoint(frame.left(), frame.top());
                else
                    return corner.value;
            },
            placed.corner);
        EXPECT_TRUE(screen.contains(QRect(frameTopLeft, placed.contentSize.grownBy(frame))));
    }
}

TEST(WindowPlacement, ACascadeStepsByItsOwnOffsetOrATallerTitleBar)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect reference(100, 100, 640, 480);
    for (const int titleBar : {0, 18, 22, 30}) {
        SCOPED_TRACE(titleBar);
        const int step = std::max(titleBar, WindowPlacement::CascadeOffset);
        const WindowPlacement placed =
            WindowPlacement::place({{}, {}, QSize(600, 400), reference, screen, QMargins(1, titleBar, 1, 1)});
        EXPECT_EQ(placed.corner, decltype(placed.corner)(WindowPlacement::FrameTopLeft{reference.topLeft() + QPoint(step, step)}));
    }
}
