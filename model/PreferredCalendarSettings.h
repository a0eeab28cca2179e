#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class UserSettings;

// The preferences new calendars are made from, read so that a value of the
// wrong type or out of range (a hand-edited or damaged settings file) counts
// as the registered default, with a line in the log: the first month (1-12)
// and the number of months (1 to MaximumMonthCount), and the month and
// week-day names (12 and 7 texts: a shorter list the user made is filled up
// with the default names, the names of a longer one past those are unused). A number missing altogether,
// not even registered, reads as the least: month 1, one month.
inline constexpr int MaximumMonthCount = 1200;

int preferredStartMonth(const UserSettings &settings);
int preferredMonthCount(const UserSettings &settings);
QStringList preferredMonthNames(const UserSettings &settings);
QStringList preferredWeekDayNames(const UserSettings &settings);

// The names of a list of {"name": text} entries, when it holds `count` of
// them; empty otherwise.
QStringList intervalNamesOfList(const QVariant &list, int count);
// The names of such a list of any length; nothing when it is no such list.
std::optional<QStringList> intervalNamesOfList(const QVariant &list);
