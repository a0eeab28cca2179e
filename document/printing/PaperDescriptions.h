#pragma once

#include <QMargins>
#include <QSizeF>
#include <QString>

// A paper size and a set of margins as the user reads them, each length in
// the unit of the "DisplayUnits" setting ("8.5 in × 11 in").
QString paperSizeDescriptionWithSize(const QSizeF &size);
QString marginsDescription(const QMargins &margins);
