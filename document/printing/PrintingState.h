#pragma once

#include "document/OutputPageScope.h"

#include <QScopedValueRollback>

class CalendarLayout;

// The layout as a print run needs it, for the length of a scope: at a zoom
// of 100 % (its own zoom comes back after), in its printing state, with
// pictures drawn at full resolution and the elements drawn again on entry
// and on exit. None of it is an undo step. The pages shown during the run
// go through showPage; the user's page comes back at the end.
//
// The printing state spans everything else: whoever shows the layout (the
// page view) sees the zoom and the pages change only while it is set, and
// is asked to draw the page again once it is cleared.
class [[nodiscard]] PrintingState
{
public:
    explicit PrintingState(CalendarLayout &layout);
    ~PrintingState();
    PrintingState(const PrintingState &) = delete;
    PrintingState &operator=(const PrintingState &) = delete;

    void showPage(int page) { m_pages.showPage(page); }

private:
    // Set first and cleared last.
    class Printing
    {
    public:
        explicit Printing(CalendarLayout &layout);
        ~Printing();
        Printing(const Printing &) = delete;
        Printing &operator=(const Printing &) = delete;

    private:
        CalendarLayout &m_layout;
    };

    CalendarLayout &m_layout;
    Printing m_printing;
    double m_prePrintingMagnification;
    QScopedValueRollback<bool> m_highResolution;
    OutputPageScope m_pages;
};
