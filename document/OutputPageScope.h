#pragma once

class CalendarLayout;

// The pages of a layout shown one after another for printing or export,
// for the length of a scope: each change is a full page change for the
// elements (CurrentPageChange, for output) but no undo step, and the page
// the user was on comes back at the end, the same way.
class [[nodiscard]] OutputPageScope
{
public:
    explicit OutputPageScope(CalendarLayout &layout);
    ~OutputPageScope();
    OutputPageScope(const OutputPageScope &) = delete;
    OutputPageScope &operator=(const OutputPageScope &) = delete;

    void showPage(int page);

private:
    CalendarLayout &m_layout;
    int m_usersPage;
};
