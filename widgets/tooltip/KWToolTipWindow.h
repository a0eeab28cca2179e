#pragma once

#include <QWidget>

// The tooltip's own window: borderless, see-through around its drawing, over
// other windows as dragged things are, never activated, never taking the
// mouse, so it can sit right by the pointer without getting in its way.
class KWToolTipWindow : public QWidget
{
public:
    // How far right of and below the pointer the window sits.
    static constexpr int MouseOffset = 12;
    // The gap it keeps from the edges of the screen's visible area.
    static constexpr qreal ScreenSpacing = 4.0;

    explicit KWToolTipWindow(QWidget *parent = nullptr);

    // Follows the pointer: one step of the tooltip's timer, and its first.
    void followMouseTimer();
    // Where the window's frame goes for the pointer at `mouse`.
    QRect frameFollowingMouse(const QPoint &mouse) const;
};
