#include "graphics/PictureRecording.h"

#include "graphics/ScopedPainterState.h"

#include <QPaintDevice>

void drawRecording(QPainter &painter, const QPointF &at, const QPicture &recording)
{
    const QPaintDevice *device = painter.device();
    const auto undoResolution = [](int recorded, int shown) { return shown > 0 ? qreal(recorded) / shown : 1; };
    const ScopedPainterState state(painter);
    painter.translate(at);
    if (device)
        painter.scale(undoResolution(recording.logicalDpiX(), device->logicalDpiX()),
                      undoResolution(recording.logicalDpiY(), device->logicalDpiY()));
    painter.drawPicture(0, 0, recording);
}
