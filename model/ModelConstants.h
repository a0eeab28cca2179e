#pragma once

#include <QString>

// Texts of the calendar model that other code and stored documents name.

// Recurrence frequencies, stored lower-cased.
inline const QString NoFreq = QStringLiteral("nofreq");
inline const QString DailyFreq = QStringLiteral("daily");
inline const QString WeeklyFreq = QStringLiteral("weekly");
inline const QString MonthlyFreq = QStringLiteral("monthly");
inline const QString YearlyFreq = QStringLiteral("yearly");

// Posted at once, before the setter returns, with the event as sender: the
// per-day event lists drop the days between the prior and the new dates.
inline const QString EventDateChangedNotification = QStringLiteral("EventDateChangedNotification");
inline const QString EventPriorStartDate = QStringLiteral("priorStartDate");
inline const QString EventNewStartDate = QStringLiteral("newStartDate");
inline const QString EventPriorEndDate = QStringLiteral("priorEndDate");
inline const QString EventNewEndDate = QStringLiteral("newEndDate");

// Queued and coalesced by sender: the grids repaint the event.
inline const QString EventNeedsDisplayNotification = QStringLiteral("EventNeedsDisplayNotification");
