#include "platform/text/PageResolution.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

TEST(PageResolutionTest, TextIsMeasuredAndDrawnInPoints)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    QImage screen(1, 1, QImage::Format_ARGB32_Premultiplied);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);

    const QFontMetricsF onPage(font, pageMeasuringDevice());
    const QFontMetricsF onScreen(font, &screen);
    EXPECT_NEAR(onPage.height() / onScreen.height(), 72.0 / 96.0, 0.05);

    // A letter drawn on a page image is as tall as the page measure says.
    QImage page(60, 60, QImage::Format_ARGB32_Premultiplied);
    setPageResolution(page);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(5, 40), QStringLiteral("H"));
    }
    int top = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                if (top < 0) top = y;
                bottom = y;
            }
    EXPECT_NEAR(bottom - top + 1, onPage.capHeight(), 1.5);
    EXPECT_EQ(page.logicalDpiY(), PagePointsPerInch);
}
