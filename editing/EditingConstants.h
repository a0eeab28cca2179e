#pragma once

#include <QString>

// Texts of the page view and its window that other code names.

// Posted by the debugging menu: every page view draws its page again.
inline const QString CalendarViewRedisplayNotification = QStringLiteral("CalendarViewRedisplayNotification");
