#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

class QScreen;
class QWidget;

// Keeping windows on screen. Frames are window frames (title bar and border
// included) in Qt's global coordinates, y growing down. The rules are the
// same on both axes, so they read alike with y up or down; the two places
// that name a screen's top or bottom (ScreenPlace) say which they mean.
// Origins are rounded down to whole points in these coordinates: where a
// frame is centred on an odd leftover, the spare point goes below it.

enum class ScreenAxis {
    Horizontal,
    Vertical,
};

// Which part of a screen a window must stay on.
enum class ScreenArea {
    Visible, // without the panels and docks of the desktop
    Whole,
};

// The gap a frame moved back on screen keeps from the edge it crossed.
inline constexpr qreal DefaultScreenSpacing = 8.0;

class ScreenSpacing
{
public:
    static ScreenSpacing fixed(qreal points) { return ScreenSpacing(points, std::nullopt); }
    // The gap the window at `windowFrame` already keeps from the nearer edge
    // on each axis, so a window the user placed 30 points in stays 30 points
    // in; a window not wholly inside on that axis gets the default.
    static ScreenSpacing currentGapOf(const QRectF &windowFrame) { return ScreenSpacing(0, windowFrame); }

    bool keepsCurrentGap() const { return m_windowFrame.has_value(); }
    qreal along(ScreenAxis axis, const QRectF &screenArea) const;

private:
    ScreenSpacing(qreal points, std::optional<QRectF> windowFrame) : m_points(points), m_windowFrame(windowFrame) {}

    qreal m_points;
    std::optional<QRectF> m_windowFrame;
};

// The smaller gap between the window and the area's edges on that axis, when
// the window overlaps the area and lies within it on that axis; else the
// default spacing.
qreal computeCurrentSpacing(const QRectF &windowFrame, ScreenAxis axis, const QRectF &screenArea);

// The frame, same size, moved the least so it lies wholly in the area, its
// crossed edges `spacing` inside; a frame larger than the area on an axis, or
// one the spacing would push out across the other edge, is centred on that axis.
QRectF windowFrameMovedFullyOnScreen(const QRectF &frame, const QRectF &screenArea,
                                     const ScreenSpacing &spacing = ScreenSpacing::fixed(DefaultScreenSpacing));
QRectF windowFrameMovedFullyOnScreen(const QRectF &frame, const QScreen &screen,
                                     const ScreenSpacing &spacing = ScreenSpacing::fixed(DefaultScreenSpacing),
                                     ScreenArea area = ScreenArea::Visible);
// Onto the visible area of the screen under `point`; unchanged when no screen is.
QRectF windowFrameMovedFullyOnScreenWithPoint(const QRectF &frame, const QPointF &point);
// The window itself, moved only when it has to.
void moveFullyOnScreenWithPoint(QWidget &window, const QPointF &point);
// The height the window's contents may take with its top edge where it is,
// so that its frame ends on the visible area of its screen.
int contentHeightRoomOnScreen(const QWidget &window);

// The standard places of a window on a screen, each centred horizontally;
// the values are the modes callers have always stored.
enum class ScreenPlace : int {
    Centre = 0,
    NearBottom = 1, // the bottom edge 140 points above the screen's bottom
    NearTop = 2, // the top edge 140 points below the screen's top
};
inline constexpr qreal ScreenPlaceEdgeDistance = 140.0;

// Where `windowFrame` goes on the whole of `screenFrame`; size unchanged.
QRectF windowFrameCenteredOnScreen(const QRectF &windowFrame, const QRectF &screenFrame, ScreenPlace place);
// Moves the window there on `screen`, or on the primary screen for none.
void centerOnScreen(QWidget &window, QScreen *screen, ScreenPlace place);
