/*
 * Rounds a page set-up's paper and margins up to whole points, and takes the area between them
 * from the rounded values.
 */
#include "document/printing/PaperGeometry.h"

#include <cmath>

QSizeF paperPhysicalSize(const PrintInfo &info)
{
    const QSizeF paper = info.paperSize();
    return {std::ceil(paper.width()), std::ceil(paper.height())};
}

QMargins paperPrintMargins(const PrintInfo &info)
{
    const QMarginsF margins = info.printerMargins();
    return {int(std::ceil(margins.left())), int(std::ceil(margins.top())), int(std::ceil(margins.right())),
            int(std::ceil(margins.bottom()))};
}

QSizeF paperImageableSize(const PrintInfo &info)
{
    // Paper of 595.3 x 841.9 with margins of 17.5 counts as 596 x 842 with margins of 18, which
    // leaves 560 x 806.
    const QSizeF paper = paperPhysicalSize(info);
    const QMargins margins = paperPrintMargins(info);
    return {paper.width() - (margins.left() + margins.right()), paper.height() - (margins.top() + margins.bottom())};
}
