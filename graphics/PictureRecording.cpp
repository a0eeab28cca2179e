#include "graphics/PictureRecording.h"

#include "graphics/PageRecording.h"
#include "graphics/ScopedPainterState.h"

#include <QPainter>

void drawRecording(QPainter &painter, const QPointF &at, const PageRecording &recording)
{
    const ScopedPainterState state(painter);
    painter.translate(at);
    recording.replay(painter);
}
