/*
 * Paints a divider in two layers, the gradient over the whole rectangle and then the image centred
 * on top.
 */
#include "widgets/splitview/OVSplitView.h"

#include "graphics/GradientFill.h"

#include <QPainter>

namespace {

constexpr int DividerStartGrey = 223;
constexpr qreal DividerGradientAngle = 90.0;

} // namespace

QPointF OVSplitView::imageOrigin(const QRectF &divider, const QSizeF &imageSize)
{
    // A 6 point image in a 9 point divider starts 1.5 points in; a larger image overhangs both
    // sides evenly.
    return QPointF(divider.x() + divider.width() * 0.5 - imageSize.width() * 0.5,
                   divider.y() + divider.height() * 0.5 - imageSize.height() * 0.5);
}

void OVSplitView::drawDivider(QPainter &painter, const QImage &image, const QRect &rect, YMSplitSubview *,
                              YMSplitSubview *)
{
    const QColor start = QColor::fromRgb(DividerStartGrey, DividerStartGrey, DividerStartGrey);
    fillGradientInRect(painter, rect, 0.0, start, Qt::white, DividerGradientAngle, rect);
    // The device-independent size keeps images with a higher pixel ratio centred.
    if (!image.isNull())
        painter.drawImage(imageOrigin(rect, image.deviceIndependentSize()), image);
}
