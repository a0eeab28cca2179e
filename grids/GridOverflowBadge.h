#pragma once

#include <QRectF>

class QPainter;

// The badge a day cell shows when its events do not all fit: a small red
// ball with a white plus.
void drawOverflowBadge(QPainter &painter, const QRectF &ball);
// Its standard place in `cell`: centred 1 point above the cell's bottom edge.
QRectF overflowBadgeRect(const QRectF &cell);
