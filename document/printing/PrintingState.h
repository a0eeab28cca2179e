#pragma once

#include "document/OutputPageScope.h"

#include <QScopedValueRollback>

class CalendarLayout;

// What the layout's pages are drawn for, outside the window.
enum class OutputPurpose {
    Printing,
    // A picture or PDF file of a page (Export As).
    PageExport,
};

// The layout as a print run or an exported page needs it, for the length of
// a scope: at a zoom of 100 % (its own zoom comes back after), in its
// printing or export state, with pictures drawn at full resolution and the
// elements drawn again on entry and on exit. None of it is an undo step.
// The pages shown during the run go through showPage; the user's page comes
// back at the end.
class [[nodiscard]] PrintingState
{
public:
    PrintingState(CalendarLayout &layout, OutputPurpose purpose);
    ~PrintingState();
    PrintingState(const PrintingState &) = delete;
    PrintingState &operator=(const PrintingState &) = delete;

    void showPage(int page) { m_pages.showPage(page); }

private:
    void setZoom(double scale);

    CalendarLayout &m_layout;
    void (CalendarLayout::*m_setOutputState)(bool);
    double m_prePrintingMagnification;
    QScopedValueRollback<bool> m_highResolution;
    OutputPageScope m_pages;
};
