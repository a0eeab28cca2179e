#include "grids/text/OVTypesetter.h"

#include "grids/text/TextContainer.h"

namespace {

// Room a first word needs beyond its own width.
constexpr qreal FirstWordSlack = 2.0;
// Fragments come in whole columns of this width, so one within a column of
// the container's width is as wide as any the container answers.
constexpr qreal WholeWidthTolerance = 1.0;

} // namespace

LineFragment OVTypesetter::getLineFragmentRect(const TextContainer &container, const QRectF &proposed,
                                               const FirstWordWidth &firstWordWidth) const
{
    const qreal containerWidth = container.containerSize().width();
    bool measured = false;
    std::optional<qreal> word;
    QRectF proposal = proposed;
    for (;;) {
        const LineFragment fragment = Typesetter::getLineFragmentRect(container, proposal, firstWordWidth);
        if (fragment.isNull() || fragment.rect.width() > containerWidth - WholeWidthTolerance)
            return fragment;
        if (!measured) {
            word = firstWordWidth();
            measured = true;
        }
        if (!word || *word < fragment.rect.width() - FirstWordSlack)
            return fragment;
        // Each step moves right along the band or down by a line, so the
        // container runs out of room at last.
        proposal = fragment.remaining.isNull()
            ? QRectF(0, proposal.y() + proposal.height(), UnboundedLineWidth, proposal.height())
            : QRectF(fragment.remaining.x(), fragment.remaining.y(), UnboundedLineWidth, fragment.remaining.height());
    }
}
