#pragma once

#include <QString>

// Texts of the calendar model that other code and stored documents name.

// Recurrence frequencies, stored lower-cased.
inline const QString NoFreq = QStringLiteral("nofreq");
inline const QString DailyFreq = QStringLiteral("daily");
inline const QString WeeklyFreq = QStringLiteral("weekly");
inline const QString MonthlyFreq = QStringLiteral("monthly");
inline const QString YearlyFreq = QStringLiteral("yearly");
