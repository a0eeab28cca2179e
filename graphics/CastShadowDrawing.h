#pragma once

class QImage;
class QPainter;
class QPointF;

// Draws a shadow DropShadow::castBy() made, its top-left at `topLeft`, over
// its area in units whatever its pixels (a recording keeps no picture's pixel
// ratio); one coarser than the device is spread smoothly, as its blur would.
void drawCastShadow(QPainter &painter, const QPointF &topLeft, const QImage &shadow);
