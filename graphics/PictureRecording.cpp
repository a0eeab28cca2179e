#include "graphics/PictureRecording.h"

#include "graphics/ScopedPainterState.h"

#include <QPaintDevice>

void drawRecording(QPainter &painter, const QPointF &at, const QPicture &recording)
{
    const QPaintDevice *device = painter.device();
    const auto undoResolution = [](int recorded, int shown) { return shown > 0 ? qreal(recorded) / shown : 1; };
    // Qt scales a replay by the device's resolution over a plain picture's,
    // whatever resolution the recording was made at (a PageRecording's).
    const QPicture plain;
    const ScopedPainterState state(painter);
    painter.translate(at);
    if (device)
        painter.scale(undoResolution(plain.logicalDpiX(), device->logicalDpiX()),
                      undoResolution(plain.logicalDpiY(), device->logicalDpiY()));
    painter.drawPicture(0, 0, recording);
}
