#pragma once

#include <QString>

// Asks the application to reload its picture browser, if it shows, after
// pictures were copied into the picture library.
inline const QString ReloadMediaBrowserNotification = QStringLiteral("ReloadMediaBrowserNotification");
