#pragma once

#include <QString>

// Posted by the application, its object the application, for views that
// change cursors and modes with the keys held.

// Every change of the modifier keys; "FlagsState" holds the classic modifier
// bits (KeyModifiers.h) as an unsigned number.
inline const QString FlagsChangedNotification = QStringLiteral("FlagsChangedNotification");
inline const QString FlagsState = QStringLiteral("FlagsState");
// Each press (repeats included) and release of the space bar; "SpacebarState"
// is true for a press.
inline const QString SpacebarDownChangedNotification = QStringLiteral("SpacebarDownChangedNotification");
inline const QString SpacebarState = QStringLiteral("SpacebarState");
