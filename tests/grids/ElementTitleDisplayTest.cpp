/*
 * Checks the shared title display in two ways: by the size it reports for a text in a given
 * rectangle, and by the ink it leaves on a rendered page. Expected sizes are worked out from the
 * metrics of the same font on the page measuring device. The display is one shared object that
 * remembers whether the text of its last measurement fitted, so heldAllText() has to be read
 * before the next text is measured.
 */
#include "grids/text/CalendarElementTitleDisplay.h"
#include "platform/text/PageResolution.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"
#include "support/RenderOutput.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cfloat>

namespace {

const QFont TitleFont(QStringLiteral("DejaVu Sans"), 12);

AttributedString title(const QString &text, TextAlignment alignment = TextAlignment::Natural)
{
    return AttributedString(text, {{FontAttributeName, TitleFont},
                                   {ForegroundColorAttributeName, QColor(Qt::darkRed)},
                                   {ParagraphStyleAttributeName, QVariant::fromValue(ParagraphStyle{alignment})}});
}

// Starts from white and gives way only to a strictly darker pixel, so a blank or empty image
// answers white and the first of equally dark pixels wins.
QColor darkest(const QImage &image)
{
    QColor found = Qt::white;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(found.rgb()))
                found = image.pixelColor(x, y);
    return found;
}

CalendarElementTitleDisplay &display()
{
    return CalendarElementTitleDisplay::sharedCalendarElementTitleDisplay();
}

} // namespace

TEST(ElementTitleDisplayTest, MeasuresTheLinesThatFitWithTheirPadding)
{
    const QFontMetricsF metrics(TitleFont, pageMeasuringDevice());
    const qreal line = metrics.ascent() + metrics.descent() + metrics.leading();

    const QSizeF march = display().sizeOfAttributedString(title(QStringLiteral("March 2008")), QRectF(0, 0, 300, FLT_MAX));
    EXPECT_NEAR(march.width(), metrics.horizontalAdvance(QStringLiteral("March 2008")) + 10, 0.5);
    EXPECT_NEAR(march.height(), line, 0.01);
    EXPECT_TRUE(display().heldAllText());

    // Wrapped at words in a narrow rectangle; a lower one holds fewer lines.
    const AttributedString wrapped = title(QStringLiteral("The months of the year two thousand and eight"));
    const QSizeF all = display().sizeOfAttributedString(wrapped, QRectF(0, 0, 120, FLT_MAX));
    const qreal lines = std::round(all.height() / line);
    EXPECT_GE(lines, 3);
    EXPECT_NEAR(all.height(), lines * line, 0.01);
    EXPECT_LE(all.width(), 120);
    EXPECT_TRUE(display().heldAllText());
    // Half a line short of the full height: a text of three lines gets room for 2.5, so two whole
    // lines are kept and the text counts as cut.
    const QSizeF cut = display().sizeOfAttributedString(wrapped, QRectF(0, 0, 120, (lines - 0.5) * line));
    EXPECT_NEAR(cut.height(), (lines - 1) * line, 0.01);
    EXPECT_FALSE(display().heldAllText());
}

TEST(ElementTitleDisplayTest, DrawsFromTheRectanglesCornerInItsAlignment)
{
    const QRectF band(20, 10, 260, 40);
    const struct
    {
        TextAlignment alignment;
        const char *name;
        // The x the ink should be centred on, or -1 where the left edge is checked instead.
        qreal inkCentre;
    } cases[] = {
        {TextAlignment::Natural, "element-title-natural", -1},
        {TextAlignment::Center, "element-title-centred", band.center().x()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const AttributedString text = title(QStringLiteral("March 2008"), c.alignment);
        const QImage page = renderOnWhite(QSize(300, 60), QString::fromLatin1(c.name), [&](QPainter &painter) {
            display().drawAttributedString(painter, text, band);
        });
        const QRect ink = inkBounds(page);
        ASSERT_FALSE(ink.isNull());
        EXPECT_GE(ink.top(), band.top());
        EXPECT_LE(ink.bottom(), band.top() + 14);
        if (c.inkCentre < 0) {
            // The band starts at 20, so the ink has to begin between 25 and 27.
            EXPECT_GE(ink.left(), band.left() + 5);
            EXPECT_LE(ink.left(), band.left() + 7);
        } else {
            EXPECT_NEAR(ink.center().x(), c.inkCentre, 2);
        }
        const QColor colour = darkest(page.copy(ink));
        // Qt::darkRed is (128, 0, 0). The darkest pixel is compared because smoothed letter edges
        // are blended with the white page.
        EXPECT_NEAR(colour.red(), 128, 4) << "the title's own colour";
        EXPECT_LE(colour.green() + colour.blue(), 4);
    }
}
