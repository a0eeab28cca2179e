/*
 * Moves a tooltip window along with the pointer, offset from it and kept within the visible part
 * of its screen. The placement is computed apart from the move, from the pointer's position and
 * the window's present size, so the window must be resized before it is placed.
 */
#include "widgets/tooltip/KWToolTipWindow.h"

#include "widgets/placement/ScreenLookup.h"
#include "widgets/placement/WindowScreenPosition.h"

#include <QCursor>
#include <QScreen>

KWToolTipWindow::KWToolTipWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void KWToolTipWindow::followMouseTimer()
{
    const QRect frame = frameFollowingMouse(QCursor::pos());
    // A resting pointer gives the same frame at each tick, and then the window is left alone.
    if (frame != geometry())
        setGeometry(frame);
}

QRect KWToolTipWindow::frameFollowingMouse(const QPoint &mouse) const
{
    // A pointer at (100, 200) proposes a top left corner at (112, 212).
    const QRectF proposed(QPointF(mouse + QPoint(MouseOffset, MouseOffset)), QSizeF(size()));
    // A pointer on no screen cannot be kept company on one: the window just
    // follows it.
    const QScreen *screen = screenWithPoint(mouse);
    const QRectF placed = screen ? windowFrameMovedFullyOnScreen(proposed, *screen,
                                                                 ScreenSpacing::fixed(KWToolTipWindow::ScreenSpacing),
                                                                 ScreenArea::Visible)
                                 : proposed;
    return placed.toRect();
}
