#include "graphics/PageRecording.h"
#include "graphics/PaintingPoolLayer.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Soft rings round two boxes that overlap, kept off the boxes by a clip, as
// a grid's selection rings are drawn: translucent gradient fills and lines.
void paintRings(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> boxes{{30, 40, 120, 18}, {60, 52, 120, 30}};
    QPainterPath outside;
    outside.addRect(-1000, -1000, 3000, 3000);
    for (const QRectF &box : boxes)
        outside.addRect(box);
    painter.setClipPath(outside, Qt::IntersectClip);
    for (const QRectF &box : boxes) {
        QPainterPath ring;
        ring.addRoundedRect(box.adjusted(-10, -10, 10, 10), 16, 16);
        ring.addRoundedRect(box.adjusted(-6, -6, 6, 6), 12, 12);
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setColorAt(0, QColor(120, 160, 255, 220));
        gradient.setColorAt(1, QColor(20, 60, 200, 220));
        painter.fillPath(ring, gradient);
        painter.setPen(QPen(QColor(255, 255, 255, 150), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(-6, -6, 6, 6), 12, 12);
    }
}

// Moved and scaled a little, as a page view shows a grid.
const QTransform shown = QTransform::fromTranslate(12.5, 7.25).scale(0.9, 0.9);

// A page picture at `ratio` pixels a unit with `paint` drawn over a pattern.
QImage painted(qreal ratio, const std::function<void(QPainter &)> &paint)
{
    QImage page(QSize(240, 160) * ratio, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(ratio);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.fillRect(QRectF(0, 0, 120, 160), QColor(250, 220, 120));
    painter.setClipRect(QRectF(10, 20, 200, 130));
    painter.setWorldTransform(shown);
    paint(painter);
    return page;
}

int largestDifference(const QImage &one, const QImage &other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    return largest;
}

} // namespace

TEST(PaintingPoolLayer, PaintsAsStraightOnTheTargetWithinItsClipAndArea)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage straight = painted(ratio, paintRings);
        const QImage layered = painted(ratio, [](QPainter &painter) {
            PaintingPoolLayer layer(painter, QRectF(0, 0, 220, 120));
            paintRings(layer.painter());
        });
        const QImage bare = painted(ratio, [](QPainter &) {});
        EXPECT_LE(largestDifference(straight, layered), 2);

        // Only the area is kept.
        const QImage leftHalf = painted(ratio, [](QPainter &painter) {
            PaintingPoolLayer layer(painter, QRectF(0, 0, 90, 120));
            paintRings(layer.painter());
        });
        // On the first ring's left side, and the second's right.
        const QPoint left = (shown.map(QPointF(22, 49)) * ratio).toPoint();
        const QPoint right = (shown.map(QPointF(188.5, 67)) * ratio).toPoint();
        EXPECT_NE(layered.pixel(left), bare.pixel(left));
        EXPECT_NE(layered.pixel(right), bare.pixel(right));
        EXPECT_EQ(leftHalf.pixel(left), layered.pixel(left));
        EXPECT_EQ(leftHalf.pixel(right), bare.pixel(right));
    }
}

TEST(PaintingPoolLayer, PaintsStraightOnATargetThatKeepsShapes)
{
    PageRecording recording;
    QPainter painter(&recording);
    PaintingPoolLayer layer(painter, QRectF(0, 0, 100, 100));
    EXPECT_EQ(&layer.painter(), &painter);
}
