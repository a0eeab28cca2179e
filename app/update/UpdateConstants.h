#pragma once

#include <QString>

// The update check's string table and the keys it reads there.
inline const QString UpdateHandlerTable = QStringLiteral("UpdateHandler");

// User settings of the update check.
inline const QString UpdateHandlerCheckURL = QStringLiteral("UpdateHandlerCheckURL");
inline const QString UpdateLastCheckedDate = QStringLiteral("UpdateLastCheckedDate");
inline const QString UpdateStatusText = QStringLiteral("UpdateStatusText");

// Posted by the preferences' button (and the Help menu's item) to check at once.
inline const QString UpdateHandlerCheckForUpdateNowNotification =
    QStringLiteral("UpdateHandlerCheckForUpdateNowNotification");

// The string-table addresses the update alerts may open, and nothing else.
inline const QString UpdatesURL = QStringLiteral("UpdatesURL");
inline const QString OnlineStoreURL = QStringLiteral("OnlineStoreURL");
