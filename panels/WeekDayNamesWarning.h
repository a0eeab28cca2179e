#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <functional>

// The question asked before the user edits week-day names: a new name does
// not move the day the week starts on. An OK is remembered for each place
// of editing for six minutes; the other answers are asked again next time.
// One per application (shared()); asked through the prompter.
class WeekDayNamesWarning
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds RememberedFor{360};

    // `showWeekStart` is told when the user asks to see where the week's
    // first day is set.
    explicit WeekDayNamesWarning(std::function<void()> showWeekStart = {}, Clock clock = {});

    static WeekDayNamesWarning &shared();
    void setShowWeekStart(std::function<void()> showWeekStart) { m_showWeekStart = std::move(showWeekStart); }

    bool allowEditing(const QString &place);

private:
    std::function<void()> m_showWeekStart;
    Clock m_clock;
    QHash<QString, std::chrono::steady_clock::time_point> m_lastAccepted;
};
