#pragma once

#include "platform/print/PrintPanels.h"

// Asks with Qt dialogs: the print options sheet and the page setup panel
// are the program's own (the page setup panel opens the system's paper
// panel from a button), the print panel is QPrintDialog.
class QtPrintPanels : public PrintPanels
{
public:
    std::optional<PrintOptions> runPrintOptions(const PrintOptionsRequest &request) override;
    bool runPrintPanel(QPrinter &printer, QWidget *window) override;
    std::optional<PageSetupAnswer> runPageSetup(const PageSetupRequest &request) override;
};
