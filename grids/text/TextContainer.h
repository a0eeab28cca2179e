#pragma once

#include "grids/text/LineFragment.h"

#include <QSizeF>

// The room text is laid out in. The text system proposes a rectangle for each
// line, moving down the container and filling each band from the left, and
// the container answers the part of it the line may take. This plain one is
// a rectangle of its size from (0, 0): a line must fit in its height, and
// takes the width that is left right of where it is proposed.
//
// A line is inset in its fragment by the line fragment padding at either end;
// a fragment narrower than the two paddings holds nothing.
class TextContainer
{
public:
    static constexpr qreal DefaultLineFragmentPadding = 5.0;

    explicit TextContainer(const QSizeF &size);
    virtual ~TextContainer() = default;

    QSizeF containerSize() const { return m_size; }
    void setContainerSize(const QSizeF &size) { m_size = size; }
    qreal lineFragmentPadding() const { return m_lineFragmentPadding; }
    void setLineFragmentPadding(qreal padding) { m_lineFragmentPadding = padding; }

    LineFragment lineFragmentRectForProposedRect(const QRectF &proposed) const;

protected:
    // The fragment before the padding is checked.
    virtual LineFragment downLineMovementFragmentRectForProposedRect(const QRectF &proposed) const;

private:
    QSizeF m_size;
    qreal m_lineFragmentPadding = DefaultLineFragmentPadding;
};
