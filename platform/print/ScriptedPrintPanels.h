#pragma once

#include "platform/print/PrintPanels.h"

#include <deque>
#include <functional>
#include <vector>

// Print panels for tests: each panel answers from its own script, given in
// advance, and every request is recorded. A panel asked without a scripted
// answer throws std::logic_error naming it, so a test fails at once instead
// of waiting on a dialog nobody sees.
class ScriptedPrintPanels : public PrintPanels
{
public:
    // Nothing cancels the sheet.
    void answerPrintOptions(const std::optional<PrintOptions> &options);
    // The print panel accepts after `choose` set the printer up (a PDF file,
    // for a test); no function cancels it.
    void answerPrintPanel(std::function<void(QPrinter &)> choose);
    void answerPageSetup(const std::optional<PageSetupAnswer> &answer);

    qsizetype unansweredCount() const;

    const std::vector<PrintOptionsRequest> &printOptionsRequests() const { return m_optionsRequests; }
    int printPanelCount() const { return m_printPanelCount; }
    const std::vector<PageSetupRequest> &pageSetupRequests() const { return m_pageSetupRequests; }

    std::optional<PrintOptions> runPrintOptions(const PrintOptionsRequest &request) override;
    bool runPrintPanel(QPrinter &printer, QWidget *window) override;
    std::optional<PageSetupAnswer> runPageSetup(const PageSetupRequest &request) override;

private:
    std::deque<std::optional<PrintOptions>> m_options;
    std::deque<std::function<void(QPrinter &)>> m_printPanels;
    std::deque<std::optional<PageSetupAnswer>> m_pageSetups;
    std::vector<PrintOptionsRequest> m_optionsRequests;
    int m_printPanelCount = 0;
    std::vector<PageSetupRequest> m_pageSetupRequests;
};
