#pragma once

class QPaintDevice;
class QPainter;
class QTransform;

// Begins `painter` on `device` set up as `target` paints (its hints, pen,
// brush and font) and drawing through `transform`: a layer whose strokes
// land on the target later draws them as the target would have.
void beginLikeTarget(QPainter &painter, QPaintDevice *device, const QPainter &target, const QTransform &transform);
