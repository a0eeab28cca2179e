#pragma once

#include <QString>

// Texts of the calendar model that other code and stored documents name.

// Recurrence frequencies, stored lower-cased.
inline const QString NoFreq = QStringLiteral("nofreq");
inline const QString DailyFreq = QStringLiteral("daily");
inline const QString WeeklyFreq = QStringLiteral("weekly");
inline const QString MonthlyFreq = QStringLiteral("monthly");
inline const QString YearlyFreq = QStringLiteral("yearly");

// Recurrence rule: the separator of the stored exception-date strings and the
// keys of one BYDAY item in the values dictionary.
inline const QString ExceptionDatesStringSeparator = QStringLiteral(", ");
inline const QString RecurrenceByday_DayKey = QStringLiteral("byday_DayKey");
inline const QString RecurrenceByday_FreqKey = QStringLiteral("byday_FreqKey");
