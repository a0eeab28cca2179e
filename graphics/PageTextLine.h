#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

// One line of text drawn in points whatever the painter's device: it is laid
// out at page resolution (PageResolution.h), where a painter's own font would
// take its device's (a widget's 96 dpi, a printer's 600). Aligned across
// `rect` by the horizontal part of `alignment`, its top on the rectangle's
// top, in the painter's pen; not clipped.
void drawPageTextLine(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text,
                      const QFont &font);
