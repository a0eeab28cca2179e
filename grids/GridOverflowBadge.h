#pragma once

#include <QRectF>

class QPainter;

// The badge a day cell shows when its events do not all fit: a small red
// ball with a white plus, centred 1 point above the cell's bottom edge.
void drawOverflowInRect(QPainter &painter, const QRectF &cell);
// Where it goes in `cell`: the events shown above it end above its top.
QRectF overflowBadgeRect(const QRectF &cell);
