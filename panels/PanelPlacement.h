#pragma once

#include <QPointF>
#include <QRectF>

// Where a new panel's window goes (the top left corner of its frame): by
// the front panel, cascading right and down by 20 points a step, or with
// none near the top right corner of the main screen's visible area.
class PanelPlacement
{
public:
    static constexpr qreal CascadeStep = 20;
    static constexpr qreal RightInset = 312;
    static constexpr qreal TopInset = 6;

    QPointF nextToFrontPanel(const QPointF &frontTopLeft);
    static QPointF onScreen(const QRectF &visibleArea);

private:
    // Grows with each panel cascaded, for the run.
    int m_cascadeCount = 1;
};
