#pragma once

#include "platform/print/PrintPanelRequests.h"

#include <QStringList>

#include <functional>
#include <optional>

class CalendarLayout;

// Which pages of the current layout the next print run takes: the current
// page, all pages, or a range, each bound to 0 ... page count - 1 and never
// crossing. The style starts at the current page on first reading; the
// print options sheet edits it and the user settings keep it between runs.
//
// - Style 0 puts both bounds on the current page, style 1 on the first and
//   the last page; style 2 keeps them and enables their choice. Any other
//   style disables the choice and keeps them.
// - A bound set beyond the last page lands on it (below 0, on 0), and the
//   other bound follows when they would cross.
// - Loading takes only the keys of printSettingsKeys that hold numbers and
//   then sets the style again, so styles 0 and 1 fit the current layout.
class PrintRange
{
public:
    explicit PrintRange(std::function<CalendarLayout *()> currentLayout);

    int printRangeStyle() const { return state().style; }
    void setPrintRangeStyle(int style);
    bool printEnableRangeSelection() const { return printRangeStyle() == PrintOptions::FromTo; }
    int printRangeStart() const { return state().start; }
    void setPrintRangeStart(int start);
    int printRangeEnd() const { return state().end; }
    void setPrintRangeEnd(int end);
    int printPageCount() const { return printRangeEnd() - printRangeStart() + 1; }
    QStringList printPageRangeIntervalNames() const;

    // As the print options sheet shows and answers it.
    PrintOptions options() const { return state(); }
    void setOptions(const PrintOptions &options);

    void loadPrintSettings();
    void savePrintSettings() const;

private:
    const PrintOptions &state() const;
    PrintOptions &state();
    int pageCount() const;
    int currentPage() const;
    int boundedPage(int page) const;

    std::function<CalendarLayout *()> m_currentLayout;
    mutable std::optional<PrintOptions> m_state;
};
