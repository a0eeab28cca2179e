#include "graphics/DeviceScale.h"

#include <QImage>
#include <QPicture>

#include <gtest/gtest.h>

namespace {

TEST(DeviceScale, CountsTheDevicesPixelRatioOnce)
{
    struct Case
    {
        qreal pixelRatio;
        qreal painterScale;
        qreal expected;
    };
    for (const Case &c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{2, 1.5, 3}, Case{1, 4, 4}}) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.pixelRatio);
        QPainter painter(&image);
        painter.scale(c.painterScale, c.painterScale);
        EXPECT_DOUBLE_EQ(deviceScale(painter), c.expected) << c.pixelRatio << " " << c.painterScale;
        EXPECT_TRUE(paintsPixels(painter));
    }
    QPicture recording;
    QPainter recorder(&recording);
    recorder.scale(2, 2);
    EXPECT_DOUBLE_EQ(deviceScale(recorder), 2);
    EXPECT_FALSE(paintsPixels(recorder));
}

} // namespace
