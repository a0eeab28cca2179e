#pragma once

#include <QFont>

// The font the user reads documents in (the platform's general font), at
// `pointSize`; 0 or less keeps the platform's default size.
QFont userFontOfSize(qreal pointSize);
