#pragma once

class QPainter;
class QRectF;

// The soft shadow a page casts on the grey around it, as if lit from the top
// left: drawn around `pageRect` (in the painter's coordinates), which the
// page then covers.
void drawPageShadow(QPainter &painter, const QRectF &pageRect);
