/*
 * Grants a proposed line the part of a plain rectangle it may take, or a null fragment when it
 * does not fit.
 */
#include "grids/text/TextContainer.h"

#include <algorithm>

TextContainer::TextContainer(const QSizeF &size)
    : m_size(size)
{
}

LineFragment TextContainer::lineFragmentRectForProposedRect(const QRectF &proposed) const
{
    const LineFragment fragment = downLineMovementFragmentRectForProposedRect(proposed);
    if (2 * m_lineFragmentPadding > fragment.rect.width())
        return {};
    return fragment;
}

LineFragment TextContainer::downLineMovementFragmentRectForProposedRect(const QRectF &proposed) const
{
    const qreal left = std::max(proposed.left(), 0.0);
    const qreal right = std::min(proposed.right(), m_size.width());
    // In a container of 100 by 50, an unbounded line proposed at x 30 gets 70.
    if (left >= right || proposed.top() < 0 || !(proposed.height() > 0) || proposed.bottom() > m_size.height())
        return {};
    return {QRectF(left, proposed.top(), right - left, proposed.height()), {}};
}
