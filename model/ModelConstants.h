#pragma once

#include <QString>

// Names of the model's notifications and of their user-info keys, each holding
// its own text.

// Posted at once, before the setter returns, with the event as sender: the
// per-day event lists drop the days between the prior and the new dates.
inline const QString EventDateChangedNotification = QStringLiteral("EventDateChangedNotification");
inline const QString EventPriorStartDate = QStringLiteral("priorStartDate");
inline const QString EventNewStartDate = QStringLiteral("newStartDate");
inline const QString EventPriorEndDate = QStringLiteral("priorEndDate");
inline const QString EventNewEndDate = QStringLiteral("newEndDate");

// Queued and coalesced by sender: the grids repaint the event.
inline const QString EventNeedsDisplayNotification = QStringLiteral("EventNeedsDisplayNotification");
