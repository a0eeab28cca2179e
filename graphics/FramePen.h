#pragma once

#include <QColor>
#include <QPen>

// The pen an outline is framed with, on page elements and day cells alike:
// corners mitred sharp as far as a star's points go, open ends cut flat.
QPen framePen(const QColor &color, qreal thickness);
