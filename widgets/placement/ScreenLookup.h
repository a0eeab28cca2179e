#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

class QScreen;

// Which screen a point or a rectangle is on, in Qt's global coordinates
// (origin at the top left of the primary screen, y growing down). Screens are
// taken in QGuiApplication::screens() order, the primary one first.

// The first frame holding the point, edges taken half-open (left and top
// inside, right and bottom outside) so a point on the seam between two
// screens belongs to exactly one; -1 for none.
qsizetype indexOfScreenFrameWithPoint(const QList<QRectF> &screenFrames, const QPointF &point);
// The frame sharing the largest area with the rectangle, the earlier one on a
// tie; -1 when none shares any area.
qsizetype indexOfScreenFrameWithRect(const QList<QRectF> &screenFrames, const QRectF &rect);

// The same over the screens there are; null (and a line in the log) for none.
QScreen *screenWithPoint(const QPointF &point);
QScreen *screenWithRect(const QRectF &rect);
