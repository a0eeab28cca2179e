/*
 * Draws a calendar cell and an event bar into images on white and judges the result by single
 * pixels. The fixture builds one style with a green fill and a blue picture, and both tests draw
 * with it through DisplayStyleDrawing. Blue, green or white at a chosen point then tells whether
 * picture, fill or bare page ended up there. The cell test also checks the rectangle reported for
 * the picture against what was drawn.
 */
#include "LayoutFixture.h"

#include "grids/DisplayStyleDrawing.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "support/RenderOutput.h"

namespace {

const QColor PictureBlue(0, 0, 230);
const QColor FillGreen(0, 160, 0);
const QSize PageSize(130, 90);

// Thresholds rather than equality leave room for blended colours; white fails because its red is
// 255.
bool isBlue(const QColor &color)
{
    return color.blue() > 150 && color.red() < 90 && color.green() < 90;
}

bool isGreen(const QColor &color)
{
    return color.green() > 120 && color.red() < 90 && color.blue() < 90;
}

// A circle style of the document filled green, with a blue picture
// stretched over its cell (10.5, 10.5, 100, 60), whose circle is the
// 60-point square at (30.5, 10.5).
class CellPictureTest : public LayoutTest
{
protected:
    CellPictureTest()
        : style(context()->insertNewObject<DisplayStyle>(DisplayStyleEntity))
    {
        style->setShape(DisplayStyle::CircleShape);
        style->setFrameThickness(1);
        style->setFillMode(DisplayStyle::SolidFill);
        style->setFillColor(FillGreen);
        auto *picture = context()->insertNewObject<CalendarImage>(CalendarImageEntity);
        style->setCalendarImage(picture);
        QImage blue(QSize(10, 10), QImage::Format_ARGB32);
        blue.fill(PictureBlue);
        // The name returned for the pasted image is what links the picture object to the pixels
        // held by the document.
        picture->setName(document.addPastedImage(blue, QStringLiteral("blue")));
        picture->setImageMode(ImagePlacement::StretchedMode);
        settle();
    }

    QImage drawCell(const QString &name)
    {
        return renderOnWhite(PageSize, name, [&](QPainter &painter) {
            DisplayStyleDrawing(*style).drawInRect(painter, cell, CellDrawingFlag::InInterval, CalendarDate(2008, 1, 9));
        });
    }

    const QRectF cell{10.5, 10.5, 100, 60};
    DisplayStyle *style = nullptr;
};

} // namespace

TEST_F(CellPictureTest, APictureCoversTheShapeOrTheWholeCellOverTheFill)
{
    style->setImageDrawsInShape(true);
    QImage page = drawCell(QStringLiteral("CellPictureInShape"));
    EXPECT_TRUE(isBlue(page.pixelColor(60, 40))) << "over the fill";
    // The cell's lower left corner: outside the circle, clear of the day number.
    EXPECT_EQ(page.pixelColor(14, 66), QColor(Qt::white)) << "clipped to the circle";
    EXPECT_EQ(DisplayStyleDrawing(*style).imageRectInDateRect(cell), QRectF()) << "no picture of its own to click";

    // The cell spans x 10.5 to 110.5 and y 10.5 to 70.5, so both blue points lie in corners
    // outside the circle, while x = 112 is just past the right edge.
    style->setImageDrawsInShape(false);
    page = drawCell(QStringLiteral("CellPictureInCell"));
    EXPECT_TRUE(isBlue(page.pixelColor(14, 66)));
    EXPECT_TRUE(isBlue(page.pixelColor(108, 68)));
    EXPECT_EQ(page.pixelColor(112, 40), QColor(Qt::white)) << "clipped to the cell";
    EXPECT_EQ(DisplayStyleDrawing(*style).imageRectInDateRect(cell), cell);
}

TEST_F(CellPictureTest, AnEventBarShowsNoPicture)
{
    const QImage page = renderOnWhite(PageSize, QStringLiteral("CellPictureEventBar"), [&](QPainter &painter) {
        DisplayStyleDrawing(*style).drawForEventInRect(painter, {10.5, 30.5, 100, 20}, EventBarEndFlags);
    });
    EXPECT_TRUE(isGreen(page.pixelColor(60, 40)));
    // The fill at the bar's centre doesn't rule out blue elsewhere, so the whole page is scanned.
    // ASSERT ends the test at the first blue pixel instead of reporting up to 11,700.
    for (int x = 0; x < page.width(); ++x)
        for (int y = 0; y < page.height(); ++y)
            ASSERT_FALSE(isBlue(page.pixelColor(x, y))) << x << ", " << y;
}
