#pragma once

#include <QDateTime>

class UserSettings;

// Whether the check at launch is due by the user's schedule: automatic
// checks on ("checkForUpdateMode" 1), and never checked, a last check that
// does not read as a date, or a last check a week ago ("checkForUpdateTime"
// 2) or a month ago (3). Other schedules are never due once a check was
// recorded.
class UpdateSchedule
{
public:
    static bool isDue(const UserSettings &settings, const QDateTime &now);

    // How the last check is recorded: ISO 8601, local time with its offset.
    static QString recordedDate(const QDateTime &when);
};
