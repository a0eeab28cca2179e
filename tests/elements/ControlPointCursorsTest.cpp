#include "DisplayItemFixture.h"
#include "ElementPoints.h"

#include "elements/cursors/ControlPointCursorShapes.h"
#include "elements/items/ControlPointCursors.h"
#include "platform/keyboard/KeyModifiers.h"
#include "support/RenderOutput.h"

#include <QPainter>
#include <QtMath>

#include <cmath>
#include <limits>

namespace {

using enum ControlPointCursor;

constexpr quint32 NoKeys = 0;

bool isDark(const QImage &image, int x, int y)
{
    const QColor color = image.pixelColor(x, y);
    return color.alpha() > 128 && color.value() < 100;
}

// The direction, seen from the picture's hot spot, of the middle of its dark pixels.
qreal darkDirection(const QImage &image, const QPoint &hotSpot)
{
    QPointF sum;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isDark(image, x, y)) {
                sum += QPointF(x, y) - QPointF(hotSpot);
                ++count;
            }
        }
    }
    return qRadiansToDegrees(std::atan2(sum.y() / count, sum.x() / count));
}

} // namespace

TEST(ControlPointCursorsTest, AnglesFallInFortyFiveDegreeSectorsThatHoldTheirUpperBound)
{
    const struct
    {
        float angle;
        std::optional<ControlPointCursor> resize;
        std::optional<ControlPointCursor> rotate;
    } sectors[] = {
        {-202.4f, ResizeHoriz, Rotate180},     {-157.5f, ResizeHoriz, Rotate180},
        {-157.4f, Resize135Angle, Rotate225},  {-112.5f, Resize135Angle, Rotate225},
        {-90, ResizeVert, Rotate270},          {-67.5f, ResizeVert, Rotate270},
        {-45, Resize45Angle, Rotate315},       {-22.5f, Resize45Angle, Rotate315},
        {0, ResizeHoriz, Rotate0},             {22.5f, ResizeHoriz, Rotate0},
        {22.6f, Resize135Angle, Rotate45},     {90, ResizeVert, Rotate90},
        {135, Resize45Angle, Rotate135},       {200, ResizeHoriz, Rotate180},
        // Beyond half a turn either way the angle comes round once.
        {203, Resize135Angle, Rotate225},      {-203, Resize45Angle, Rotate135},
        {600, std::nullopt, std::nullopt},     {std::numeric_limits<float>::quiet_NaN(), std::nullopt, std::nullopt},
    };
    for (const auto &s : sectors) {
        SCOPED_TRACE(s.angle);
        EXPECT_EQ(ControlPointCursors::cursorForAngle(s.angle, NoKeys), s.resize);
        EXPECT_EQ(ControlPointCursors::cursorForAngle(s.angle, CommandKeyModifier), s.rotate) << "Command alone";
        EXPECT_EQ(ControlPointCursors::cursorForAngle(s.angle, CommandKeyModifier | ShiftKeyModifier), s.resize);
        EXPECT_EQ(ControlPointCursors::cursorForAngle(s.angle, CommandKeyModifier | OptionKeyModifier), s.resize);
    }
}

TEST_F(DisplayItemTest, HandlesShowTheArrowOfTheirDirectionOrWithCommandTheTurnAndLockedTheLock)
{
    const ControlPointCursors cursors(*item);
    const ControlPointCursor square[8] = {Resize135Angle, ResizeVert, Resize45Angle, ResizeHoriz,
                                          Resize135Angle, ResizeVert, Resize45Angle, ResizeHoriz};
    const ControlPointCursor turning[8] = {Rotate225, Rotate270, Rotate315, Rotate0,
                                           Rotate45,  Rotate90,  Rotate135, Rotate180};
    for (int handle = 0; handle < 8; ++handle) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(cursors.cursorForControlPoint(handle, NoKeys), square[handle]);
        EXPECT_EQ(cursors.cursorForControlPoint(handle, CommandKeyModifier), turning[handle]);
    }
    // Turned by 45 degrees every handle turns one sector on.
    item->setRotation(45);
    EXPECT_EQ(cursors.cursorForControlPoint(0, NoKeys), ResizeVert);
    EXPECT_EQ(cursors.cursorForControlPoint(3, CommandKeyModifier), Rotate45);

    const QList<ControlPointDescription> shown = cursors.controlPointsAndCursors(NoKeys);
    ASSERT_EQ(shown.size(), 8);
    for (int handle = 0; handle < 8; ++handle) {
        expectPoint(shown[handle].point, item->geometry().visPoints()[size_t(handle)]);
        EXPECT_EQ(shown[handle].cursor, cursors.cursorForControlPoint(handle, NoKeys));
        EXPECT_FALSE(shown[handle].locked);
    }

    item->setLocked(true);
    for (const ControlPointDescription &handle : cursors.controlPointsAndCursors(CommandKeyModifier)) {
        EXPECT_TRUE(handle.locked);
        EXPECT_EQ(handle.cursor, Locked);
    }
    EXPECT_EQ(cursors.cursorForControlPoint(3, NoKeys), Locked);
}

TEST_F(DisplayItemTest, ACornerOfAFlatElementTurnsAwayFromTheArrowOfTheEdgeBesideIt)
{
    setCorners(*item, QRectF(QPointF(10.5, 10.5), QPointF(210.5, 20.5)));
    const ControlPointCursors cursors(*item);
    // Corner 2 points almost right, like edge 3 after it; corner 0 almost
    // left, like edge 7 before it.
    EXPECT_EQ(ControlPointCursors::cursorForAngle(item->geometry().currentAngleForControlPoint(2), NoKeys), ResizeHoriz);
    EXPECT_EQ(cursors.cursorForControlPoint(3, NoKeys), ResizeHoriz);
    EXPECT_EQ(cursors.cursorForControlPoint(2, NoKeys), Resize45Angle);
    EXPECT_EQ(cursors.cursorForControlPoint(0, NoKeys), Resize135Angle);
    EXPECT_EQ(cursors.cursorForControlPoint(2, CommandKeyModifier), Rotate315);
}

TEST(ControlPointCursorShapesTest, EachShapeIsDrawnOnceWithItsHotSpotAtItsCentreAndPointsItsWay)
{
    QImage sheet(ControlPointCursorCount * 20, 20, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(160, 170, 180));
    QPainter painter(&sheet);
    for (int i = 0; i < ControlPointCursorCount; ++i) {
        const auto kind = ControlPointCursor(i);
        SCOPED_TRACE(i);
        const QPixmap pixmap = controlPointCursorPixmap(kind);
        const QPoint hotSpot = controlPointCursorHotSpot(kind);
        EXPECT_EQ(pixmap.cacheKey(), controlPointCursorPixmap(kind).cacheKey()) << "made once";
        EXPECT_EQ(QPoint(pixmap.width() / 2, pixmap.height() / 2), hotSpot);
        const QCursor cursor = controlPointQCursor(kind);
        EXPECT_EQ(cursor.hotSpot(), hotSpot);
        EXPECT_EQ(cursor.pixmap().size(), pixmap.size());
        painter.drawPixmap(i * 20 + 3, 3, pixmap);

        const QImage image = pixmap.toImage();
        int dark = 0;
        int white = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                dark += isDark(image, x, y);
                white += image.pixelColor(x, y).alpha() > 128 && image.pixelColor(x, y).value() > 200;
            }
        }
        EXPECT_GT(dark, 10);
        EXPECT_GT(white, 10) << "a white rim around the black";
        if (kind >= Rotate0 && kind <= Rotate315) {
            const qreal expected = 45 * (i - int(Rotate0));
            EXPECT_NEAR(std::remainder(darkDirection(image, hotSpot) - expected, 360), 0, 15);
        }
    }
    painter.end();
    keepRendering(sheet.scaled(sheet.size() * 4), QStringLiteral("control-point-cursors"));

    // Which end pixels an arrow covers and which it leaves clear.
    const struct
    {
        ControlPointCursor kind;
        QList<QPoint> covered;
        QList<QPoint> clear;
    } arrows[] = {
        {ResizeHoriz, {{1, 6}, {13, 6}}, {{7, 0}, {7, 12}}},
        {ResizeVert, {{6, 1}, {6, 13}}, {{0, 7}, {12, 7}}},
        {Resize45Angle, {{10, 2}, {2, 10}}, {{2, 2}, {10, 10}}},
        {Resize135Angle, {{2, 2}, {10, 10}}, {{10, 2}, {2, 10}}},
    };
    for (const auto &arrow : arrows) {
        SCOPED_TRACE(int(arrow.kind));
        const QImage image = controlPointCursorPixmap(arrow.kind).toImage();
        for (const QPoint &pixel : arrow.covered)
            EXPECT_TRUE(isDark(image, pixel.x(), pixel.y())) << pixel.x() << "," << pixel.y();
        for (const QPoint &pixel : arrow.clear)
            EXPECT_FALSE(isDark(image, pixel.x(), pixel.y())) << pixel.x() << "," << pixel.y();
    }
}
