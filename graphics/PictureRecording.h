#pragma once

#include <QPointF>

class PageRecording;
class QPainter;

// Replays a recording at `at` in the painter's coordinates, one unit of the
// recording to one unit of the painter whatever the resolutions of the two
// devices. Text keeps the resolution it was recorded at (PageRecording).
//
// A recording sets its clips afresh when it is replayed, which replaces any
// clip of the painter's own: replay recordings only on painters without one.
void drawRecording(QPainter &painter, const QPointF &at, const PageRecording &recording);
