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
// sheet with no margins (anything else). A layout that already fits is left
// alone; otherwise the user is asked, with both sizes and both sets of
// margins, and "Yes" resizes the layout (its elements following) as one
// undo step. "No" leaves it as it was.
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

    static Fit paperFit(const PrintInfo &printInfo, int handling);
    // By the user's "DefaultLayoutSizeHandling".
    static Fit paperFit(const PrintInfo &printInfo);
    static bool layoutFits(const CalendarLayout &layout, const Fit &fit);
    // True when the layout was resized.
    static bool syncronizeSizeToNewPrintInfo(CalendarLayout &layout, const PrintInfo &printInfo,
                                             QWidget *window = nullptr);
};
