#pragma once

#include "platform/text/AttributedString.h"

#include <QRectF>

class QPainter;

// The month grid's title text in its band, wrapped to the band's width and
// aligned by its paragraph style: the height it takes, and its drawing.
// Every measuring and drawing of that text goes through here, so the shared
// title layout of the grids can take it over in this one place.
class MonthGridTitleText
{
public:
    // In points, measured at the page's resolution.
    static qreal heightInWidth(const AttributedString &text, qreal width);
    // From the rectangle's top left corner, clipped to it.
    static void drawInRect(QPainter &painter, const AttributedString &text, const QRectF &rect);
};
