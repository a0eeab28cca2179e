/*
 * Plays back the scripted answers in the order they were given, one for each request, and records
 * a request even when no answer is left.
 */
#include "document/commands/ScriptedGoToDatePanel.h"

#include <stdexcept>

std::optional<CalendarDate> ScriptedGoToDatePanel::runGoToDate(const GoToDateRequest &request)
{
    m_requests.push_back(request);
    if (m_answers.empty())
        throw std::logic_error("ScriptedGoToDatePanel: the go-to-date sheet was not scripted");
    const std::optional<CalendarDate> answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
