#pragma once

#include "platform/print/PrintInfo.h"

#include <QMargins>
#include <QSize>
#include <QSizeF>

class CalendarLayout;
class QWidget;

// After page setup, a layout may take the size and margins of its new
// paper. By the "DefaultLayoutSizeHandling" setting the layout fits either
// what the printer prints on, with the printer's margins (1), or the whole
// sheet with no margins (anything else; printing then fits it to what the
// printer prints on, see PrintPagination), at the scale the page is
// printed: at 50 % a sheet holds a page twice as wide and high. A layout that already
// fits is left alone; otherwise the user is asked, with both sizes and both
// sets of margins (and how many sheets each page prints over as it is, when
// more than one), and "Yes" resizes the layout (its elements following) as
// one undo step. "No" leaves it as it was.
class LayoutPaperMatch
{
public:
    // The "DefaultLayoutSizeHandling" that fits layouts to what the printer
    // prints on (the default).
    static constexpr int UsableAreaHandling = 1;

    struct Fit
    {
        QSizeF size;
        QMargins margins;

        // The page size a layout takes for it, in whole points.
        QSize pageSize() const;
    };

    // At actual size.
    static Fit paperFit(const PrintInfo &printInfo, int handling);
    // By the user's "DefaultLayoutSizeHandling".
    static Fit paperFit(const PrintInfo &printInfo);
    // What one sheet holds of a page printed at the print info's scale: the
    // size grown or shrunk by it, the margins, which the printer keeps at
    // any scale, as they are.
    static Fit printedFit(const PrintInfo &printInfo, int handling);
    // By the user's "DefaultLayoutSizeHandling".
    static Fit printedFit(const PrintInfo &printInfo);
    static bool layoutFits(const CalendarLayout &layout, const Fit &fit);
    // True when the layout was resized.
    static bool syncronizeSizeToNewPrintInfo(CalendarLayout &layout, const PrintInfo &printInfo,
                                             QWidget *window = nullptr);
};
