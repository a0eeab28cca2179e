#include "elements/items/ElementAutoresize.h"

#include "elements/items/DisplayItem.h"
#include "elements/items/ElementResizeTracker.h"

namespace {

// The flags of one direction, the horizontal bits' values whatever the axis.
enum FlexibleParts {
    LeadingMargin = 1,
    Size = 2,
    TrailingMargin = 4,
};

int flexibleParts(int flags, Qt::Orientation axis)
{
    return axis == Qt::Horizontal ? flags & DisplayItem::HorizontalAutoresizeMask
                                  : (flags & DisplayItem::VerticalAutoresizeMask) >> 3;
}

// The share of the page a margin takes, for a margin that lies on the page.
float shareOfPage(float margin, float page)
{
    return page != 0 && margin >= 0 && margin <= page ? margin / page : 0;
}

} // namespace

ElementAutoresize::ElementAutoresize(DisplayItem &item)
    : m_item(item)
{
}

void ElementAutoresize::follow(Qt::Orientation axis, float prior, float extent)
{
    if (m_item.locked() && !m_item.autoresizeLockOverride())
        return;
    const bool horizontal = axis == Qt::Horizontal;
    const QRectF bounds = m_item.geometry().visBounds();
    const float change = extent - prior;
    const float leading = float(horizontal ? bounds.left() : bounds.top());
    const float trailing = float(horizontal ? bounds.right() : bounds.bottom());
    const float leadingShare = shareOfPage(leading, prior);
    const float trailingShare = shareOfPage(prior - trailing, prior);
    switch (flexibleParts(m_item.autoresizeFlags(), axis)) {
    case LeadingMargin:
        if (horizontal)
            m_item.setX(m_item.x() + change);
        else
            m_item.setY(m_item.y() + change);
        break;
    case Size:
        resize(axis, change);
        break;
    case LeadingMargin | TrailingMargin: {
        const float center = horizontal ? m_item.centerX() : m_item.centerY();
        if (center < 0 || center > prior || prior <= 0)
            break;
        if (horizontal)
            m_item.setCenterX(extent * (center / prior));
        else
            m_item.setCenterY(extent * (center / prior));
        break;
    }
    case LeadingMargin | Size:
        move(axis, change * leadingShare);
        resize(axis, change - change * leadingShare);
        break;
    case Size | TrailingMargin:
        resize(axis, change - change * trailingShare);
        break;
    case LeadingMargin | Size | TrailingMargin:
        move(axis, change * leadingShare);
        resize(axis, change - change * leadingShare - change * trailingShare);
        break;
    default: // the trailing margin alone: the element keeps its place
        break;
    }
}

void ElementAutoresize::move(Qt::Orientation axis, float distance)
{
    if (distance != 0)
        m_item.offset(axis == Qt::Horizontal ? QPointF(distance, 0) : QPointF(0, distance));
}

// By the handle that lies furthest along the axis on the page, whatever the turn.
void ElementAutoresize::resize(Qt::Orientation axis, float distance)
{
    if (distance == 0)
        return;
    if (axis == Qt::Horizontal)
        ElementResizeTracker::resizeXWithControlPoint(m_item, m_item.maxXVisPoint(), distance);
    else
        ElementResizeTracker::resizeYWithControlPoint(m_item, m_item.maxYVisPoint(), distance);
}
