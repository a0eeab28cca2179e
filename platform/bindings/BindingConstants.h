#pragma once

#include <QString>

// The keys of the controllers that bindings pass through.
inline const QString SelectionKey = QStringLiteral("selection");
inline const QString SelectedObjectsKey = QStringLiteral("selectedObjects");
inline const QString ValuesKey = QStringLiteral("values");
