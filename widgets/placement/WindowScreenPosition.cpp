/*
 * Computes where a window frame should stand on a screen and moves the widget there. The rectangle
 * functions do the arithmetic without touching a window; those taking a QWidget read its frame,
 * call them and hand the result to moveWindowFrameTo(). Moving a frame back on screen is worked
 * out for each axis alone, by cutting the rectangles into spans that share one rule. The size is
 * never changed, only the origin.
 */
#include "widgets/placement/WindowScreenPosition.h"

#include "widgets/placement/ScreenLookup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// One axis of a rectangle: where it starts and how long it is.
struct Span {
    qreal start;
    qreal length;
    qreal end() const { return start + length; }
};

Span spanOf(const QRectF &rect, ScreenAxis axis)
{
    return axis == ScreenAxis::Horizontal ? Span{rect.x(), rect.width()} : Span{rect.y(), rect.height()};
}

bool within(const Span &inner, const Span &outer)
{
    return inner.start >= outer.start && inner.end() <= outer.end();
}

qreal centredStart(const Span &frame, const Span &area)
{
    return area.start + area.length / 2 - frame.length / 2;
}

// Where the frame starts on this axis once moved onto the area.
qreal startMovedInto(const Span &frame, const Span &area, qreal spacing)
{
    // An equal length counts as too large as well: there is no room for spacing, and centring
    // makes frame and area coincide.
    if (area.length <= frame.length)
        return centredStart(frame, area);
    // In an area from 0 to 1000, a 200 long frame at 900 ends at 1100, so with spacing 8 it starts
    // at 1000 - 208 = 792. In an area only 205 long, a frame at -10 would go to 8 and end at 208,
    // so it is centred at 2.5 instead.
    qreal start = frame.start;
    if (area.start > frame.start)
        start = area.start + spacing;
    else if (frame.end() > area.end())
        start = area.end() - (spacing + frame.length);
    // A spacing too wide for the room left would push the frame out across
    // the opposite edge; centred, it stays wholly on screen.
    if (!within(Span{start, frame.length}, area))
        start = centredStart(frame, area);
    return start;
}

QRectF withFlooredOrigin(const QRectF &frame)
{
    return QRectF(std::floor(frame.x()), std::floor(frame.y()), frame.width(), frame.height());
}

QRectF areaOf(const QScreen &screen, ScreenArea area)
{
    return area == ScreenArea::Visible ? screen.availableGeometry() : screen.geometry();
}

void moveWindowFrameTo(QWidget &window, const QRectF &frame)
{
    // move() places the frame's top left; the size never changes here.
    const QPoint origin = frame.topLeft().toPoint();
    // A window already in place gets no move() call.
    if (origin != window.frameGeometry().topLeft())
        window.move(origin);
}

} // namespace

qreal ScreenSpacing::along(ScreenAxis axis, const QRectF &screenArea) const
{
    // The window frame may be read only when it is set, which keepsCurrentGap() checks first.
    return keepsCurrentGap() ? computeCurrentSpacing(*m_windowFrame, axis, screenArea) : m_points;
}

qreal computeCurrentSpacing(const QRectF &windowFrame, ScreenAxis axis, const QRectF &screenArea)
{
    const Span window = spanOf(windowFrame, axis);
    const Span area = spanOf(screenArea, axis);
    // The overlap test looks at both axes: a window beside the screen can lie within its height
    // and still has no gap worth keeping.
    if (!windowFrame.intersects(screenArea) || !within(window, area))
        return DefaultScreenSpacing;
    // A window from 30 to 430 in an area from 0 to 1000 has gaps of 30 and 570, so 30 is kept.
    return std::min(window.start - area.start, area.end() - window.end());
}

QRectF windowFrameMovedFullyOnScreen(const QRectF &frame, const QRectF &screenArea, const ScreenSpacing &spacing)
{
    // The spacing applies only to a frame that crosses an edge; one already inside, even 2 points
    // from the edge, stays there apart from the rounding.
    if (screenArea.contains(frame))
        return withFlooredOrigin(frame);
    QRectF moved = frame;
    moved.moveLeft(startMovedInto(spanOf(frame, ScreenAxis::Horizontal), spanOf(screenArea, ScreenAxis::Horizontal),
                                  spacing.along(ScreenAxis::Horizontal, screenArea)));
    moved.moveTop(startMovedInto(spanOf(frame, ScreenAxis::Vertical), spanOf(screenArea, ScreenAxis::Vertical),
                                 spacing.along(ScreenAxis::Vertical, screenArea)));
    return withFlooredOrigin(moved);
}

QRectF windowFrameMovedFullyOnScreen(const QRectF &frame, const QScreen &screen, const ScreenSpacing &spacing,
                                     ScreenArea area)
{
    return windowFrameMovedFullyOnScreen(frame, areaOf(screen, area), spacing);
}

QRectF windowFrameMovedFullyOnScreenWithPoint(const QRectF &frame, const QPointF &point)
{
    const QScreen *screen = screenWithPoint(point);
    // With no screen under the point the frame comes back as it was, so
    // moveFullyOnScreenWithPoint() finds nothing to move.
    return screen ? windowFrameMovedFullyOnScreen(frame, *screen) : frame;
}

void moveFullyOnScreenWithPoint(QWidget &window, const QPointF &point)
{
    moveWindowFrameTo(window, windowFrameMovedFullyOnScreenWithPoint(window.frameGeometry(), point));
}

int contentHeightRoomOnScreen(const QWidget &window)
{
    const QRect contents = window.geometry();
    // QRect::bottom() is the last row inside, one less than top plus height. Here the two offsets
    // cancel out; below, the single one needs the + 1. With the available bottom at 1039, contents
    // from 100 and a border of 4, the room is 1040 - 100 - 4 = 936. The result is not clamped, so
    // contents starting too low give zero or less.
    const int frameBelow = window.frameGeometry().bottom() - contents.bottom();
    return window.screen()->availableGeometry().bottom() + 1 - contents.top() - frameBelow;
}

QRectF windowFrameCenteredOnScreen(const QRectF &windowFrame, const QRectF &screenFrame, ScreenPlace place)
{
    QRectF placed = windowFrame;
    const qreal left = screenFrame.x() + screenFrame.width() / 2 - windowFrame.width() / 2;
    switch (place) {
    case ScreenPlace::Centre:
        placed.moveTo(left, screenFrame.y() + screenFrame.height() / 2 - windowFrame.height() / 2);
        break;
    case ScreenPlace::NearBottom:
        // On a screen from 0 to 1080, a 300 high window gets its top at 1080 - 140 - 300 = 640.
        placed.moveTo(left, screenFrame.bottom() - ScreenPlaceEdgeDistance - windowFrame.height());
        break;
    case ScreenPlace::NearTop:
        placed.moveTo(left, screenFrame.y() + ScreenPlaceEdgeDistance);
        break;
    // A stored mode that matches no place leaves the frame alone, not even rounded.
    default:
        return windowFrame;
    }
    return withFlooredOrigin(placed);
}

void centerOnScreen(QWidget &window, QScreen *screen, ScreenPlace place)
{
    // If there is no primary screen either, the window stays where it is.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        moveWindowFrameTo(window, windowFrameCenteredOnScreen(window.frameGeometry(), screen->geometry(), place));
}
