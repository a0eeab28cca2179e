#include "LayoutFixture.h"

#include "elements/items/Note.h"
#include "model/CalendarImage.h"
#include "platform/text/TextConstants.h"
#include "support/NewNote.h"
#include "support/DejaVuSans.h"
#include "support/RenderOutput.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <poppler-qt6.h>

namespace {

QImage decoded(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, format);
    return reader.read();
}

// The first page of a PDF rendered at `dotsPerInch`, white under it.
QImage pdfPage(const QByteArray &pdf, qreal dotsPerInch, QSizeF *pointSize = nullptr)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->numPages() != 1)
        return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (pointSize)
        *pointSize = page->pageSizeF();
    return page->renderToImage(dotsPerInch, dotsPerInch);
}

bool isDark(const QColor &color)
{
    return color.lightness() < 100;
}

// An element of the fixture's layout that the page view never drew: blue,
// framed, with a hard black drop shadow 6 points right and down.
class ElementOutputTest : public LayoutTest
{
protected:
    ElementOutputTest()
    {
        item = newElement();
        item->setFillColor(QColor(40, 120, 200));
        item->setFrameThickness(1);
        item->setShadowEnabled(true);
        item->setShadowXOffset(6);
        item->setShadowYOffset(6);
        item->setShadowBlur(0);
        item->setShadowColor(QColor(0, 0, 0));
        settle();
    }

    // 100 points and margins of ceil(2 x 6) + 2 + 1, made even: 16.
    const QSize padded{116, 116};
    DisplayItem *item = nullptr;
};

} // namespace

TEST_F(ElementOutputTest, AnElementNeverDrawnGivesAllFourOutputsAtThePaddedSize)
{
    ASSERT_FALSE(item->drawingCache().hasVectorLayer());
    const QImage png = decoded(item->output().pngRepresentation(), "png");
    EXPECT_EQ(png.size(), padded);
    const QImage tiff = decoded(item->output().tiffRepresentation(), "tiff");
    EXPECT_EQ(tiff.size(), padded);
    keepRendering(tiff, QStringLiteral("ElementOutput_tiff"));

    QSizeF pageSize;
    EXPECT_FALSE(pdfPage(item->output().pdfRepresentation(), 72, &pageSize).isNull());
    EXPECT_EQ(pageSize, QSizeF(padded));

    const QByteArray eps = item->output().postscriptRepresentation();
    EXPECT_TRUE(eps.startsWith("%!PS-Adobe-3.0 EPSF-3.0")) << eps.left(40).toStdString();
    EXPECT_TRUE(eps.contains("%%BoundingBox: 0 0 116 116")) << eps.left(400).toStdString();
}

TEST_F(ElementOutputTest, ThePdfShowsTheElementWithItsShadowInsideThePage)
{
    const QImage page = pdfPage(item->output().pdfRepresentation(), 72);
    keepRendering(page, QStringLiteral("ElementOutput_pdf"));
    ASSERT_EQ(page.size(), padded);
    // The element's 100 points start 8 points into the page.
    const QColor middle = page.pixelColor(58, 58);
    EXPECT_NEAR(middle.red(), 40, 3);
    EXPECT_NEAR(middle.blue(), 200, 3);
    EXPECT_TRUE(isDark(page.pixelColor(111, 111))) << "the shadow, 6 points off";
    EXPECT_TRUE(isDark(page.pixelColor(111, 20)));
    EXPECT_FALSE(isDark(page.pixelColor(4, 4)));
    EXPECT_FALSE(isDark(page.pixelColor(111, 10))) << "above where the shadow starts";

    EXPECT_TRUE(item->redraw().cacheIsStale()) << "the screen makes its layers again";
}

TEST_F(ElementOutputTest, APictureOfATurnedElementIsClearWhereTheElementIsNot)
{
    item->setShadowEnabled(false);
    item->setRotation(45);
    const QImage picture = item->output().imageRepresentation();
    const QSize size = picture.size();
    EXPECT_EQ(size.width() % 2, 0);
    EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 0);
    EXPECT_EQ(picture.pixelColor(size.width() / 2, size.height() / 2), QColor(40, 120, 200));
}

TEST_F(ElementOutputTest, ThePdfKeepsThePicturesFullResolution)
{
    // Cells of 2 x 2 pixels, four pixels to the point: a picture made for the
    // screen is a flat grey.
    QImage checks(400, 400, QImage::Format_ARGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            checks.setPixelColor(x, y, (x / 2 + y / 2) % 2 ? Qt::white : Qt::black);
    CalendarImage *picture = item->backgroundImage();
    picture->setName(document.addPastedImage(checks, QStringLiteral("checks")));
    picture->setImageMode(CalendarImage::StretchedMode);
    item->setShadowEnabled(false);
    settle();

    const QByteArray pdf = item->output().pdfRepresentation();
    EXPECT_TRUE(pdf.contains("/Width 400")) << "the picture's own pixels, losslessly";
    EXPECT_FALSE(pdf.contains("/DCTDecode"));
    const QImage page = pdfPage(pdf, 288);
    keepRendering(page, QStringLiteral("ElementOutput_pdf_picture"));
    int darkest = 255;
    int lightest = 0;
    for (int y = 180; y < 220; ++y) {
        for (int x = 180; x < 220; ++x) {
            darkest = std::min(darkest, page.pixelColor(x, y).lightness());
            lightest = std::max(lightest, page.pixelColor(x, y).lightness());
        }
    }
    EXPECT_GT(lightest - darkest, 200);
    EXPECT_FALSE(CalendarImage::forceHighRezDrawing());
}

TEST_F(ElementOutputTest, ThePdfSetsTextAtItsPointSize)
{
    auto *note = context()->insertNewObject<Note>(NoteDisplayEntity);
    layout->addDisplayItemsObject(note, CalendarLayout::PageScope::AllPages);
    setUpAsNewNote(*note, Note::TextNote);
    note->setShadowEnabled(false);
    note->setTitleAttributedString(
        AttributedString(QStringLiteral("HHH"), {{FontAttributeName, QFont(QStringLiteral("DejaVu Sans"), 12)}}));
    settle();

    // Capitals of 8.75 points, 17.5 pixels at 144 dpi.
    const QImage page = pdfPage(note->output().pdfRepresentation(), 144);
    keepRendering(page, QStringLiteral("ElementOutput_pdf_text"));
    EXPECT_NEAR(inkBounds(page).height(), 2 * 12 * DejaVuSansCapHeight, 1.5);
}
