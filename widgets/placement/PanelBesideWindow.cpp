/*
 * Places a panel beside a window: first the side is chosen, then the frame is brought onto the
 * screen, then it is moved down past other visible panels. panelFrameBesideWindow works on plain
 * rectangles, which placePanelBesideWindow gathers from the widgets before it moves the panel.
 */
#include "widgets/placement/PanelBesideWindow.h"

#include "widgets/placement/ScreenLookup.h"
#include "widgets/placement/WindowScreenPosition.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

qreal leftBesideWindow(const QSizeF &panelFrame, const QRectF &windowFrame, const QRectF &screenArea)
{
    const qreal rightOfWindow = windowFrame.right() + PanelGapBesideWindow;
    const qreal leftOfWindow = windowFrame.left() - PanelGapBesideWindow - panelFrame.width();
    if (rightOfWindow + panelFrame.width() <= screenArea.right())
        return rightOfWindow;
    if (leftOfWindow >= screenArea.left())
        return leftOfWindow;
    // Neither side has room, so the panel goes to the screen edge on the roomier side and may
    // cover the window. On a screen from 0 to 1000, a window from 100 to 800 leaves 200 on the
    // right, so a panel 300 wide starts at 700.
    if (screenArea.right() - windowFrame.right() >= windowFrame.left() - screenArea.left())
        return screenArea.right() - panelFrame.width();
    return screenArea.left();
}

// Down past each other panel the frame would cover, taken from the top, as
// long as the frame still ends on the screen there.
qreal topClearOf(QRectF frame, QList<QRectF> others, const QRectF &screenArea)
{
    // Sorted by top so one pass is enough: the frame only moves down, and a panel already passed
    // is not met again.
    std::sort(others.begin(), others.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
    const qreal top = frame.top();
    for (const QRectF &other : std::as_const(others)) {
        if (!frame.intersects(other))
            continue;
        frame.moveTop(other.bottom() + PanelGapBesideWindow);
        // No room further down: all moves are given up and the panel keeps its first height,
        // covering others there.
        if (frame.bottom() > screenArea.bottom())
            return top;
    }
    return frame.top();
}

} // namespace

QRectF panelFrameBesideWindow(const QSizeF &panelFrame, const QRectF &windowFrame, const QRectF &screenArea,
                              const QList<QRectF> &otherPanels)
{
    QRectF frame(QPointF(leftBesideWindow(panelFrame, windowFrame, screenArea), windowFrame.top()), panelFrame);
    frame = windowFrameMovedFullyOnScreen(frame, screenArea, ScreenSpacing::fixed(0));
    frame.moveTop(topClearOf(frame, otherPanels, screenArea));
    return frame;
}

void placePanelBesideWindow(QWidget &panel, const QWidget &window, const QList<const QWidget *> &otherPanels)
{
    const QRectF windowFrame = window.frameGeometry();
    const QScreen *screen = window.isVisible() ? screenWithRect(windowFrame) : nullptr;
    if (!screen)
        return;
    QList<QRectF> others;
    // The panel itself is left out, or it would have to clear its own place.
    for (const QWidget *other : otherPanels)
        if (other != &panel && other->isVisible())
            others.append(other->frameGeometry());
    // A panel not yet shown has no borders of its own yet: the window
    // manager gives it those of the window.
    const QRect inside = window.geometry();
    // size() leaves out the borders, while the frames compared here and the position given to
    // move() include them.
    const QSizeF borders(windowFrame.width() - inside.width(), windowFrame.height() - inside.height());
    const QRectF frame =
        panelFrameBesideWindow(QSizeF(panel.size()) + borders, windowFrame, screen->availableGeometry(), others);
    panel.move(frame.topLeft().toPoint());
}
