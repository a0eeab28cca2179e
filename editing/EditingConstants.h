#pragma once

#include <QString>

// Texts of the page view and its window that other code names.

// Posted by the debugging menu: every page view draws its page again.
inline const QString CalendarViewRedisplayNotification = QStringLiteral("CalendarViewRedisplayNotification");

// The window's command that gives the selected items their kind's default
// look; the event list's menu offers it too.
inline const QString SetElementToDefaultAppearanceAction = QStringLiteral("setElementToDefaultAppearance:");
