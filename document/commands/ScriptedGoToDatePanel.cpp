#include "document/commands/ScriptedGoToDatePanel.h"

#include <stdexcept>

std::optional<CalendarDate> ScriptedGoToDatePanel::runGoToDate(const CalendarDate &preset)
{
    m_presets.push_back(preset);
    if (m_answers.empty())
        throw std::logic_error("ScriptedGoToDatePanel: the go-to-date sheet was not scripted");
    const std::optional<CalendarDate> answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
