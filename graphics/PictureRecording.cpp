#include "graphics/PictureRecording.h"

#include "graphics/PageRecording.h"
#include "graphics/ScopedPainterState.h"
#include "platform/runloop/WorkerThreads.h"

#include <QImage>

void drawRecording(QPainter &painter, const QPointF &at, const PageRecording &recording)
{
    const ScopedPainterState state(painter);
    painter.translate(at);
    recording.replay(painter);
}

void drawRecordingOnQtsPool(QImage &picture, const PageRecording &recording, const QTransform &transform)
{
    WorkerThreads::paintOnQtsPool([&] {
        QPainter painter(&picture);
        painter.setTransform(transform);
        drawRecording(painter, QPointF(0, 0), recording);
    });
}
