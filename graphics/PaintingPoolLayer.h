#pragma once

#include "graphics/PageRecording.h"

#include <QPainter>
#include <QRect>

// Everything painted through the layer while it is open is recorded, and at
// its end replayed into pixels on the thread of Qt's painting pool, then
// drawn onto the target in one picture. On that thread Qt fills in place
// what, from any other, it hands over a fill at a time and waits for: a
// drawing of hundreds of tall fills (a month's selection rings) waits once.
// The pixels come out as painted on the target straight away, to a unit of
// rounding; the target's opacity, if any, applies to the layer as a whole.
//
// Only what falls inside `area` (in the painter's coordinates at opening),
// on the device and inside the target's clip is kept. On a target that keeps
// shapes (a recording, a PDF) the layer paints straight on it.
class PaintingPoolLayer
{
public:
    PaintingPoolLayer(QPainter &target, const QRectF &area);
    ~PaintingPoolLayer();
    Q_DISABLE_COPY_MOVE(PaintingPoolLayer)

    // Set up like the target: transform, pen, brush, font and hints.
    QPainter &painter() { return m_painter.isActive() ? m_painter : m_target; }

private:
    QPainter &m_target;
    // In the target's unturned coordinates, on whole units.
    QRect m_area;
    PageRecording m_recording;
    QPainter m_painter;
};
