/*
 * Answers from three queues, one a panel, each read in the order its answers were added. A run
 * records its request or raises its count before taking an answer, so a call that throws for want
 * of one still shows in the record. The queues are independent: the order of calls between
 * different panels is not checked.
 */
#include "platform/print/ScriptedPrintPanels.h"

#include <stdexcept>

namespace {

template<class Answer>
Answer takeAnswer(std::deque<Answer> &script, const char *panel)
{
    if (script.empty())
        throw std::logic_error(std::string("ScriptedPrintPanels: asked the ") + panel + " with no scripted answer");
    // Moved out first, since pop_front() destroys the element.
    Answer answer = std::move(script.front());
    script.pop_front();
    return answer;
}

} // namespace

void ScriptedPrintPanels::answerPrintOptions(const std::optional<PrintOptions> &options)
{
    m_options.push_back(options);
}

void ScriptedPrintPanels::answerPrintPanel(std::function<void(QPrinter &)> choose)
{
    m_printPanels.push_back(std::move(choose));
}

void ScriptedPrintPanels::answerPageSetup(const std::optional<PageSetupAnswer> &answer)
{
    m_pageSetups.push_back(answer);
}

qsizetype ScriptedPrintPanels::unansweredCount() const
{
    return qsizetype(m_options.size() + m_printPanels.size() + m_pageSetups.size());
}

std::optional<PrintOptions> ScriptedPrintPanels::runPrintOptions(const PrintOptionsRequest &request)
{
    m_optionsRequests.push_back(request);
    return takeAnswer(m_options, "print options sheet");
}

bool ScriptedPrintPanels::runPrintPanel(QPrinter &printer, QWidget *)
{
    ++m_printPanelCount;
    const std::function<void(QPrinter &)> choose = takeAnswer(m_printPanels, "print panel");
    // An empty function is a scripted cancel, unlike an empty queue, which has thrown already.
    if (!choose)
        return false;
    choose(printer);
    return true;
}

std::optional<PageSetupAnswer> ScriptedPrintPanels::runPageSetup(const PageSetupRequest &request)
{
    m_pageSetupRequests.push_back(request);
    return takeAnswer(m_pageSetups, "page setup panel");
}
