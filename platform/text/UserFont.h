#pragma once

#include <QFont>

// The font the user reads documents in (the platform's general font), at
// `pointSize`; 0 or less keeps the platform's default size.
QFont userFontOfSize(qreal pointSize);
// The font of the program's own controls, at `pointSize` likewise. Here the
// platform has one general font for both, but callers say which they mean.
QFont systemFontOfSize(qreal pointSize);
