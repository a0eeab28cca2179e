/*
 * Turns pointer positions into divider moves, measuring each one from where the divider stands
 * now, so that distances are never added up over the drag.
 */
#include "widgets/splitview/SplitDividerDrag.h"

#include "widgets/splitview/SplitDividerMoves.h"
#include "widgets/splitview/YMSplitView.h"

#include <QGuiApplication>

// The offset is computed through along(), which reads m_view, so m_view must stay declared before
// m_offset.
SplitDividerDrag::SplitDividerDrag(YMSplitView &view, int divider, const QPointF &press)
    : m_view(view)
    , m_divider(divider)
    , m_offset(along(press) - view.dividerOrigin(divider))
{
    QGuiApplication::setOverrideCursor(YMSplitView::cursorOfKind(YMSplitView::DraggingCursor));
    m_view.setDragging(true);
}

SplitDividerDrag::~SplitDividerDrag()
{
    m_view.setDragging(false);
    QGuiApplication::restoreOverrideCursor();
}

double SplitDividerDrag::along(const QPointF &point) const
{
    return m_view.isHorizontal() ? point.y() : point.x();
}

void SplitDividerDrag::moveTo(const QPointF &point)
{
    // A press at 205 on a divider at 200 gives offset 5; a pointer at 230 then asks for 25.
    const double distance = along(point) - (m_view.dividerOrigin(m_divider) + m_offset);
    SplitDividerMoves(m_view).track(m_divider, distance);
    if (m_view.mustAdjust()) {
        m_view.adjustOutermostIfNeeded();
        m_view.update();
    }
}
