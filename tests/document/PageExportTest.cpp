#include "LayoutFixture.h"

#include "document/DocumentConstants.h"
#include "document/printing/PageExport.h"
#include "support/RenderOutput.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <poppler-qt6.h>

namespace {

QImage decodedTiff(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "tiff");
    return reader.read();
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}

const QColor Cream(250, 240, 200);
const QColor Blue(40, 120, 200);

// A letter page with a cream background and a blue square at (300, 400),
// 100 points a side, shown zoomed to 200 % in its window.
class PageExportTest : public LayoutTest
{
protected:
    PageExportTest()
    {
        layout->setWidth(612);
        layout->setHeight(792);
        layout->setBackgroundColorMode(1);
        layout->setBackgroundColor(Cream);
        DisplayItem *square = newElement();
        square->setFillColor(Blue);
        square->setX(300);
        square->setY(400);
        layout->setScale(200);
        settle();
    }

    // The colour at a point of the page in a picture of `pixelsPerPoint`.
    static QColor at(const QImage &picture, double pixelsPerPoint, const QPointF &point)
    {
        return picture.pixelColor((point * pixelsPerPoint).toPoint());
    }
};

} // namespace

TEST_F(PageExportTest, TheTiffIsThePageAtActualSizeAndThreeHundredDotsPerInch)
{
    const QImage picture = decodedTiff(PageExport::tiffRepresentation(*layout));
    keepRendering(picture, QStringLiteral("page_export_tiff"));
    ASSERT_EQ(picture.size(), QSize(2550, 3300));
    EXPECT_NEAR(picture.dotsPerMeterX() * 0.0254, 300, 0.5);
    EXPECT_NEAR(picture.dotsPerMeterY() * 0.0254, 300, 0.5);
    const double pixelsPerPoint = 300.0 / 72;
    EXPECT_TRUE(near(at(picture, pixelsPerPoint, {350, 450}), Blue));
    EXPECT_TRUE(near(at(picture, pixelsPerPoint, {295, 450}), Cream)) << "the square starts at 300 points";
    EXPECT_TRUE(near(at(picture, pixelsPerPoint, {600, 780}), Cream));
    EXPECT_EQ(layout->scale(), 200) << "the window's zoom comes back";
    EXPECT_FALSE(undo()->canUndo());
}

// A page is paper: without a background of its own it is white where no
// element covers it, and the picture has no transparency anywhere.
TEST_F(PageExportTest, TheTiffIsOpaqueAndWhiteWhereThePageHasNoBackground)
{
    layout->setBackgroundColorMode(0);
    settle();
    const QImage picture = decodedTiff(PageExport::tiffRepresentation(*layout));
    ASSERT_FALSE(picture.isNull());
    EXPECT_FALSE(picture.hasAlphaChannel());
    const double pixelsPerPoint = 300.0 / 72;
    EXPECT_EQ(at(picture, pixelsPerPoint, {100, 100}), QColor(Qt::white));
    EXPECT_EQ(at(picture, pixelsPerPoint, {600, 780}), QColor(Qt::white));
    EXPECT_TRUE(near(at(picture, pixelsPerPoint, {350, 450}), Blue));
}

TEST_F(PageExportTest, ThePdfIsOnePageOfThePagesSizeInPoints)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(PageExport::pdfRepresentation(*layout));
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 1);
    const std::unique_ptr<Poppler::Page> page = pdf->page(0);
    EXPECT_EQ(page->pageSizeF(), QSizeF(612, 792));
    const QImage picture = page->renderToImage(144, 144);
    EXPECT_TRUE(near(at(picture, 2, {350, 450}), Blue));
    EXPECT_TRUE(near(at(picture, 2, {295, 450}), Cream));
}

TEST_F(PageExportTest, ExportAsWritesTheFileWholeOrSaysWhyNot)
{
    QTemporaryDir folder;
    const QString tiffPath = folder.filePath(QStringLiteral("Page.tif"));
    {
        QFile old(tiffPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older export");
    }
    EXPECT_FALSE(PageExport::exportCurrentPage(document, tiffPath, PageExportFormat::Tiff));
    EXPECT_EQ(QImage(tiffPath).size(), QSize(2550, 3300));
    const QString pdfPath = folder.filePath(QStringLiteral("Page.pdf"));
    EXPECT_FALSE(PageExport::exportCurrentPage(document, pdfPath, PageExportFormat::Pdf));
    QFile pdf(pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));

    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Taken.tif")));
    const struct
    {
        QString path;
        DocumentErrorCode code;
    } failures[] = {
        {folder.filePath(QStringLiteral("Taken.tif")), DocumentErrorCode::ReplacingExistingFile},
        {folder.filePath(QStringLiteral("Missing/Page.pdf")), DocumentErrorCode::ExportAsWrite},
    };
    for (const auto &failure : failures) {
        const std::optional<DocumentError> error = PageExport::exportCurrentPage(document, failure.path,
                                                                                 PageExportFormat::Pdf);
        ASSERT_TRUE(error) << failure.path.toStdString();
        EXPECT_EQ(error->domain, OVErrorDomain);
        EXPECT_EQ(error->code, failure.code);
        EXPECT_EQ(error->filePath, failure.path);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Page.pdf"), QStringLiteral("Page.tif"), QStringLiteral("Taken.tif")}))
        << "nothing half-written is left";
}
