#pragma once

#include "editing/ViewCoordinates.h"

#include <QRect>
#include <QSize>
#include <QSizeF>

// The page view's zoom: how many view pixels one page point takes. The only
// place page coordinates (points, y down) and view coordinates meet.
class PageZoom
{
public:
    // Actual size.
    PageZoom() = default;
    // A layout's zoom in percent. No zoom at all (0, no number, below 0)
    // shows the page at actual size.
    static PageZoom fromPercent(double percent);

    double factor() const { return m_factor; }
    double percent() const { return m_factor * 100; }

    ViewPoint toView(const QPointF &pagePoint) const { return {pagePoint * m_factor}; }
    QPointF toPage(const ViewPoint &viewPoint) const { return viewPoint.value / m_factor; }
    ViewRect toView(const QRectF &pageRect) const;
    QRectF toPage(const ViewRect &viewRect) const;
    // The whole pixels a part of the page touches on the view, with a pixel
    // more on every side for antialiased edges.
    QRect pixelsCovering(const QRectF &pageRect) const;
    // The view's size for a page: whole pixels, the last one partly covered.
    QSize viewSize(const QSizeF &pageSize) const;

    bool operator==(const PageZoom &other) const = default;

private:
    explicit PageZoom(double factor) : m_factor(factor) {}

    double m_factor = 1;
};
