/*
 * Converts between page points and view pixels by one factor, rounding outward where whole pixels
 * are needed.
 */
#include "editing/PageZoom.h"

#include <algorithm>
#include <cmath>

PageZoom PageZoom::fromPercent(double percent)
{
    // The negated comparison also catches NaN, which is not greater than 0.
    if (!(percent > 0) || !std::isfinite(percent))
        return PageZoom();
    return PageZoom(percent / 100);
}

ViewRect PageZoom::toView(const QRectF &pageRect) const
{
    return {QRectF(pageRect.topLeft() * m_factor, pageRect.size() * m_factor)};
}

QRectF PageZoom::toPage(const ViewRect &viewRect) const
{
    const QRectF &rect = viewRect.value;
    return QRectF(rect.topLeft() / m_factor, rect.size() / m_factor);
}

QRect PageZoom::pixelsCovering(const QRectF &pageRect) const
{
    if (pageRect.isEmpty())
        return {};
    // At 150 percent, edges at 1 and 4 become 1.5 and 6, align to 1 and 6, and widen to 0 and 7.
    return toView(pageRect).value.toAlignedRect().adjusted(-1, -1, 1, 1);
}

QSize PageZoom::viewSize(const QSizeF &pageSize) const
{
    // At 50 percent a width of 595 gives 297.5 and so 298 pixels; a negative size counts as 0.
    return QSize(int(std::ceil(std::max(0.0, pageSize.width()) * m_factor)),
                 int(std::ceil(std::max(0.0, pageSize.height()) * m_factor)));
}
