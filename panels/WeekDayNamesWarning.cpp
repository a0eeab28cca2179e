/*
 * Puts an alert in front of an edit and keeps, for each place, the time of the last OK, so
 * allowEditing() can answer without asking while that time is recent.
 */
#include "panels/WeekDayNamesWarning.h"

#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"

WeekDayNamesWarning::WeekDayNamesWarning(std::function<void()> showWeekStart, Clock clock)
    : m_showWeekStart(std::move(showWeekStart))
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

WeekDayNamesWarning &WeekDayNamesWarning::shared()
{
    static WeekDayNamesWarning warning;
    return warning;
}

bool WeekDayNamesWarning::allowEditing(const QString &place)
{
    // Read once before the alert, so the remembered period runs from the question and not from the
    // answer. An OK exactly 360 seconds old no longer counts.
    const auto now = m_clock();
    if (const auto last = m_lastAccepted.constFind(place);
        last != m_lastAccepted.cend() && now - *last < RememberedFor)
        return true;
    AlertRequest alert;
    alert.messageText = ovString(QStringLiteral("WeekdayNamesWillNotChangeWeekStartDayTitle"));
    alert.informativeText = ovString(QStringLiteral("WeekdayNamesWillNotChangeWeekStartDayMsg"));
    alert.buttons = {ovString(QStringLiteral("OK")), ovString(QStringLiteral("WeekdayNamesWillNotChangeWeekStartDayButton")),
                     ovString(QStringLiteral("Cancel"))};
    switch (Prompter::current().runAlert(alert)) {
    case AlertAnswer::First:
        m_lastAccepted.insert(place, now);
        return true;
    // The edit is refused here, since the user goes to the week start setting instead.
    case AlertAnswer::Second:
        if (m_showWeekStart)
            m_showWeekStart();
        return false;
    case AlertAnswer::Third:
        return false;
    }
    return true;
}
