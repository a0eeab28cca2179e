#pragma once

#include <QPointF>
#include <QTransform>

class PageRecording;
class QImage;
class QPainter;

// Replays a recording at `at` in the painter's coordinates, one unit of the
// recording to one unit of the painter whatever the resolutions of the two
// devices. Text keeps the resolution it was recorded at (PageRecording).
// The recording's clips only narrow the painter's own clip.
void drawRecording(QPainter &painter, const QPointF &at, const PageRecording &recording);

// Replays a recording onto `picture` at its origin, through `transform`, on
// the thread where Qt's painting fills in place (WorkerThreads::paintOnQtsPool):
// a recording's hundreds of tall fills wait for that thread once.
void drawRecordingOnQtsPool(QImage &picture, const PageRecording &recording, const QTransform &transform = {});
