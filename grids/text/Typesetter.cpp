#include "grids/text/Typesetter.h"

#include "grids/text/TextContainer.h"

LineFragment Typesetter::getLineFragmentRect(const TextContainer &container, const QRectF &proposed,
                                             const FirstWordWidth &) const
{
    return container.lineFragmentRectForProposedRect(proposed);
}
