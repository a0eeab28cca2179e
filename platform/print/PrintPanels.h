#pragma once

#include "platform/print/PrintPanelRequests.h"

#include <optional>

class QPrinter;

// The panels of printing: the print options sheet, the system's print panel
// and the page setup panel. Like the prompter, they are reached through the
// current instance, so a test answers them from a script instead of waiting
// on a dialog. Main thread only.
class PrintPanels
{
public:
    virtual ~PrintPanels() = default;

    // The pages to print; nothing when the user cancelled.
    virtual std::optional<PrintOptions> runPrintOptions(const PrintOptionsRequest &request) = 0;
    // Lets the user choose the printer and its settings on `printer`; false
    // when the user cancelled.
    virtual bool runPrintPanel(QPrinter &printer, QWidget *window) = 0;
    // The paper and stride chosen; nothing when the user cancelled.
    virtual std::optional<PageSetupAnswer> runPageSetup(const PageSetupRequest &request) = 0;

    // The Qt dialogs unless other panels were installed.
    static PrintPanels &current();

    // Makes `panels` current for the lifetime of this object, then restores
    // the ones that were current before.
    class [[nodiscard]] Installed
    {
    public:
        explicit Installed(PrintPanels &panels);
        ~Installed();
        Installed(const Installed &) = delete;
        Installed &operator=(const Installed &) = delete;

    private:
        PrintPanels *m_previous;
    };

private:
    static PrintPanels *&installed();
};
