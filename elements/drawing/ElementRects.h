#pragma once

#include <QRectF>

class DisplayItem;

// The rectangles an element's drawing and title work in, derived from its
// base points: unrotated, in page points.
class ElementRects
{
public:
    explicit ElementRects(const DisplayItem &item);

    // Corner 0 and the element's width and height.
    QRectF basePointsDisplayRect() const;
    // The bounds of all eight base points.
    QRectF rectifiedBasePointsDisplayRect() const;
    // The plain rectangle centred on the origin, its corner on half points:
    // for drawing in a coordinate system centred on the element.
    QRectF normalizedBasePointsDisplayRect() const;

    // Inside the curve of the corners (by the corner radius the element's
    // bounds allow) and then inside the element's margins. A small element
    // gives an empty rectangle, never one of negative size.
    QRectF insetRectForCornerCurvatureAndMargins(const QRectF &rect) const;
    QRectF basePointsDisplayRectInsetForCornerCurveAndMargins() const;
    QRectF rectifiedBasePointsDisplayRectInsetForCornerCurveAndMargins() const;
    // The inset plain rectangle centred on the origin, its corner on half
    // points: where a title draws.
    QRectF normalizedBasePointsDisplayRectInsetForCornerCurveAndMargins() const;

private:
    const DisplayItem &m_item;
};
