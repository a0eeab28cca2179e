#include "support/DejaVuSans.h"
#include "support/RenderOutput.h"

#include "graphics/PageRecording.h"
#include "graphics/PageTextLine.h"
#include "graphics/PictureRecording.h"
#include "graphics/ShadowLayer.h"
#include "platform/text/PageResolution.h"

#include <gtest/gtest.h>

namespace {

QFont dejaVu12()
{
    return QFont(QStringLiteral("DejaVu Sans"), 12);
}

} // namespace

TEST(PageTextTest, TextRecordedForAPageReplaysAtItsPointSizeOnAnyDevice)
{
    PageRecording recording;
    {
        QPainter painter(&recording);
        painter.setFont(dejaVu12());
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, 25), QStringLiteral("HHH"));
        painter.fillRect(QRectF(60, 10, 20, 20), Qt::black);
    }
    // Recorded again into another recording, as an element's layer takes
    // its content with the shadow under it.
    PageRecording layer;
    {
        QPainter painter(&layer);
        drawRecording(painter, QPointF(0, 0), recording);
    }
    for (const PageDevice &device : PageDevices) {
        const QImage picture = renderOnDevice(device, {100, 40}, QStringLiteral("PageRecording"),
                                              [&layer](QPainter &painter) { drawRecording(painter, {0, 0}, layer); });
        const int s = device.pixelsPerPoint;
        EXPECT_NEAR(inkBounds(picture.copy(0, 0, 50 * s, 40 * s)).height(), 12 * DejaVuSansCapHeight * s, 1.5)
            << device.name << " at " << s << "x";
        EXPECT_EQ(inkBounds(picture.copy(55 * s, 0, 45 * s, 40 * s)).size(), QSize(20, 20) * s)
            << "shapes keep one unit to a point";
    }
}

TEST(PageTextTest, ALineOfPageTextIsSetInPointsAndAlignedInItsRectangleOnAnyDevice)
{
    const QRectF rect(10, 10, 80, 20);
    for (const PageDevice &device : PageDevices) {
        const int s = device.pixelsPerPoint;
        for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight}) {
            const QString name = QStringLiteral("PageTextLine%1").arg(int(alignment));
            const QImage picture = renderOnDevice(device, {100, 40}, name, [&](QPainter &painter) {
                painter.setPen(Qt::black);
                drawPageTextLine(painter, rect, alignment | Qt::AlignTop, QStringLiteral("28"), dejaVu12());
            });
            const QRect ink = inkBounds(picture);
            EXPECT_NEAR(ink.height(), 12 * DejaVuSansCapHeight * s, 1.5) << device.name << " at " << s << "x";
            if (alignment == Qt::AlignLeft) {
                EXPECT_NEAR(ink.left(), rect.left() * s, 2 * s);
            } else {
                EXPECT_NEAR(ink.right() + 1, rect.right() * s, 2 * s);
            }
            EXPECT_NEAR(ink.top(), (rect.top() + 12 * (DejaVuSansAscent - DejaVuSansCapHeight)) * s, 1.5)
                << "the line's top on the rectangle's";
        }
    }
}

TEST(PageTextTest, TextDrawnThroughAShadowLayerIsSetInPoints)
{
    for (const PageDevice &device : PageDevices) {
        const QImage picture
            = renderOnDevice(device, {100, 40}, QStringLiteral("ShadowLayerText"), [](QPainter &painter) {
                  ShadowLayer layer(painter, QRectF(0, 0, 100, 40), DropShadow({30, 0}, 0, QColor(0, 0, 0, 40)));
                  layer.painter().setFont(dejaVu12());
                  layer.painter().setPen(Qt::black);
                  layer.painter().drawText(QPointF(10, 25), QStringLiteral("HHH"));
              });
        EXPECT_NEAR(inkBounds(picture).height(), 12 * DejaVuSansCapHeight * device.pixelsPerPoint, 1.5)
            << device.name << " at " << device.pixelsPerPoint << "x";
    }
}
