#pragma once

class QColor;
class QPainter;
class QRectF;

// What the page view paints under a page: white, and where the page's own
// background lets it show through, a checkerboard of 30-point squares in
// `squareColor`, laid from the page's origin, the first square filled. Only
// the part of `rect` on the page is painted. In page points.
void drawBackstop(QPainter &painter, const QRectF &pageBounds, const QRectF &rect, bool checkerboard,
                  const QColor &squareColor);
