#pragma once

#include "document/CalendarLayout.h"

#include <QPageLayout>

// Upright paper with printer margins of a quarter inch, the layout's
// margins the same: a page of the paper's printable size prints on one
// sheet, as a new document's does.
inline void fitLayoutToPaper(CalendarLayout &layout, QPageSize::PageSizeId paper)
{
    layout.setPrintInfo(PrintInfo(
        QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point), QString(),
        100));
    for (const auto setMargin : {&CalendarLayout::setLeftMargin, &CalendarLayout::setRightMargin,
                                 &CalendarLayout::setTopMargin, &CalendarLayout::setBottomMargin})
        (layout.*setMargin)(18);
}
