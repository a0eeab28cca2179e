#pragma once

#include <QPointF>

class PageRecording;
class QPainter;

// Replays a recording at `at` in the painter's coordinates, one unit of the
// recording to one unit of the painter whatever the resolutions of the two
// devices. Text keeps the resolution it was recorded at (PageRecording).
// The recording's clips only narrow the painter's own clip.
void drawRecording(QPainter &painter, const QPointF &at, const PageRecording &recording);
