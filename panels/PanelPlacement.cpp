/*
 * Works out corners for new windows; the count only grows, so successive cascades are offset by
 * 20, 40, 60.
 */
#include "panels/PanelPlacement.h"

QPointF PanelPlacement::nextToFrontPanel(const QPointF &frontTopLeft)
{
    const qreal step = CascadeStep * m_cascadeCount++;
    return frontTopLeft + QPointF(step, step);
}

QPointF PanelPlacement::onScreen(const QRectF &visibleArea)
{
    return QPointF(visibleArea.right() - RightInset, visibleArea.top() + TopInset);
}
