#pragma once

#include "document/commands/GoToDatePanel.h"

#include <deque>
#include <vector>

// The go-to-date sheet for tests: answers from a script given in advance and
// records what it was asked. Asked without a scripted answer it throws
// std::logic_error, so a test fails at once instead of waiting on a sheet.
class ScriptedGoToDatePanel : public GoToDatePanel
{
public:
    // Nothing cancels the sheet.
    void answer(const std::optional<CalendarDate> &date) { m_answers.push_back(date); }
    const std::vector<GoToDateRequest> &requests() const { return m_requests; }

    std::optional<CalendarDate> runGoToDate(const GoToDateRequest &request) override;

private:
    std::deque<std::optional<CalendarDate>> m_answers;
    std::vector<GoToDateRequest> m_requests;
};
