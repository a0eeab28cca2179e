#pragma once

#include "widgets/splitview/YMSplitView.h"

// The split view of the calendar document's window, between the page and the
// event list. Its dividers are a light grey gradient with the divider image
// centred on it, on fractional points, so a grip of odd size sits exactly in
// the middle.
class OVSplitView : public YMSplitView
{
    Q_OBJECT
public:
    using YMSplitView::YMSplitView;

    void drawDivider(QPainter &painter, const QImage &image, const QRect &rect, YMSplitSubview *leading,
                     YMSplitSubview *trailing) override;

    // Where the image is drawn in a divider rectangle.
    static QPointF imageOrigin(const QRectF &divider, const QSizeF &imageSize);
};
