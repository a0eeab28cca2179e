#include "graphics/TranslucentFill.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <functional>

namespace {

// An opaque picture with something under the fill to blend with.
QImage backdrop()
{
    QImage picture(160, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 160, 120);
    gradient.setColorAt(0, QColor(30, 90, 200));
    gradient.setColorAt(1, QColor(230, 180, 40));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

// A see-through fill laid over in one go gives the levels a fill blended in
// place gives: at any position and scale, under a clip to a rounded outline,
// partly off the picture, and where it falls back to the plain fill (an
// opaque colour, few rows, a turn).
TEST(TranslucentFillTest, GivesTheLevelsOfAFillBlendedInPlace)
{
    const QPainterPath tall = roundedRect(QRectF(20.3, 10.6, 70.2, 80.7), 9.5);
    const struct
    {
        const char *name;
        QPainterPath path;
        QColor color;
        QTransform transform;
        QPainterPath clip;
    } cases[] = {
        {"a cell", tall, QColor(255, 255, 255, 204), {}, {}},
        {"scaled and moved", tall, QColor(255, 255, 255, 153), QTransform(1.37, 0, 0, 1.37, 3.25, -2.5), {}},
        {"half off the picture", tall.translated(100, 60), QColor(0, 128, 0, 100), {}, {}},
        {"an ellipse, nearly clear", [] { QPainterPath p; p.addEllipse(5.5, 4.25, 120, 100); return p; }(),
         QColor(200, 0, 0, 3), {}, {}},
        {"clipped to a rounded outline", tall, QColor(255, 255, 255, 204), {},
         roundedRect(QRectF(25.5, 15.5, 100, 100), 20)},
        {"opaque", tall, QColor(10, 20, 30), {}, {}},
        {"a few rows", roundedRect(QRectF(10.5, 10.5, 100, 14), 5), QColor(255, 255, 255, 204), {}, {}},
        {"turned", tall, QColor(255, 255, 255, 204), QTransform().rotate(10), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto painted = [&](const std::function<void(QPainter &)> &fill) {
            QImage picture = backdrop();
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            if (!c.clip.isEmpty())
                painter.setClipPath(c.clip);
            painter.setTransform(c.transform);
            fill(painter);
            return picture;
        };
        const QImage inPlace = painted([&](QPainter &painter) { painter.fillPath(c.path, c.color); });
        const QImage laidOver = painted([&](QPainter &painter) { fillTranslucentPath(painter, c.path, c.color); });
        EXPECT_EQ(laidOver, inPlace);
        EXPECT_NE(laidOver, backdrop()) << "the fill shows";
    }
}
