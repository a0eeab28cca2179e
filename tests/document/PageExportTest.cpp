#include "LayoutFixture.h"

#include "document/DocumentConstants.h"
#include "document/printing/PageExport.h"
#include "support/RenderOutput.h"

#include "GridPages.h"
#include "document/commands/ElementCreation.h"
#include "elements/drawing/ElementOutput.h"
#include "document/printing/PrintRun.h"
#include "grids/CellGrid.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"
#include "support/ScopedUserSetting.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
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

namespace {

// A box of points in a picture of `pixelsPerPoint`.
QRectF inPixels(const QRectF &box, double pixelsPerPoint)
{
    return QRectF(box.topLeft() * pixelsPerPoint, box.size() * pixelsPerPoint);
}

// Text's faint edges count too.
constexpr int FaintInk = 160;

QImage renderedPdf(const QByteArray &pdf)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    return document ? document->page(0)->renderToImage(144, 144) : QImage();
}

QString pdfText(const QByteArray &pdf)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    return document ? document->page(0)->text(QRectF()) : QString();
}

} // namespace

// An exported page is the printed page: what marks the screen alone, the
// ring of a selected event and the placeholder of an empty picture frame,
// is left out of the TIFF, the PDF and the printed page, while the screen
// keeps both.
TEST(PageExportOfMarks, AnExportedOrPrintedPageShowsNeitherASelectionRingNorAnEmptyFramesPlaceholder)
{
    GridPages pages({CalendarDate(2008, 3, 1), 1, QSizeF(792, 612), std::nullopt});
    const CalendarDate day13(2008, 3, 13);
    const QList<CalendarEvent *> made = pages.addEvents({{true, day13, day13, QStringLiteral("Review"), {}, 0}});
    ASSERT_EQ(made.size(), 1);
    pages.showPage(0);
    CalendarLayout &layout = pages.layout();
    // An empty picture frame over the middle of a day without events, as a
    // template has one (made without asking for its picture).
    const QRectF cell = pages.grid().dayShapes().dayForDate(CalendarDate(2008, 3, 26))->rect;
    const ScopedUserSetting keptAsking(OVPictureShowOpenPanel);
    UserSettings::standard().setBool(false, OVPictureShowOpenPanel);
    DisplayItem *frame = pages.document().elementCreation().addDisplayItemOfType(ElementType::Picture, cell.center());
    ASSERT_TRUE(frame);
    frame->setWidth(float(cell.width() - 10));
    frame->setHeight(40);
    frame->setX(float(cell.center().x() - frame->width() / 2));
    frame->setY(float(cell.center().y() - 20));
    pages.document().setSelectedDisplayItems({});
    EventLoopTurn::finish();
    const QRectF message(cell.center() - QPointF(25, 6), QSizeF(50, 12));
    constexpr double TiffPixels = PageExport::TiffDotsPerInch / 72.0;

    // The page view's drawing at a zoom of 200 %.
    constexpr double ScreenPixels = 2;
    const auto onScreen = [&pages] {
        QImage screen(QSize(792, 612) * ScreenPixels, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        painter.scale(ScreenPixels, ScreenPixels);
        pages.drawPage(painter, ElementDrawingCache::Output::Display);
        painter.end();
        return screen;
    };
    const QImage unselectedScreen = onScreen();
    const QImage unselectedTiff = decodedTiff(PageExport::tiffRepresentation(layout));
    const QByteArray unselectedPdf = PageExport::pdfRepresentation(layout);
    pages.document().selectEvent(made.first(), SelectionChange::Replace);
    EventLoopTurn::finish();

    // The screen rings the event and says the frame is empty.
    const QImage screen = onScreen();
    keepRendering(screen, QStringLiteral("PageExport_screenMarks"));
    EXPECT_GT(inkIn(screen, inPixels(message, ScreenPixels), FaintInk), 20) << "the placeholder";
    // The ring round the event, as wide as the event's place lets it be.
    const QRectF outline = pages.grid().displayRecord().displayedEventPaths(made.first()).at(0).boundingRect();
    const QRect around = inPixels(outline.adjusted(-10, -10, 10, 10), ScreenPixels).toAlignedRect() & screen.rect();
    const QRectF within = inPixels(outline, ScreenPixels);
    int ringed = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            ringed += !within.contains(QPointF(x + 0.5, y + 0.5)) && screen.pixel(x, y) != unselectedScreen.pixel(x, y);
    EXPECT_GT(ringed, outline.width() * ScreenPixels) << "the ring";

    // The exports: the same pages as with nothing selected, the frame empty.
    const QImage tiff = decodedTiff(PageExport::tiffRepresentation(layout));
    keepRendering(tiff.scaledToWidth(tiff.width() / 2), QStringLiteral("PageExport_marksLeftOut"));
    ASSERT_EQ(tiff.size(), unselectedTiff.size());
    EXPECT_TRUE(tiff == unselectedTiff) << "no ring in the TIFF";
    EXPECT_EQ(inkIn(tiff, inPixels(message, TiffPixels), FaintInk), 0) << "no placeholder in the TIFF";
    const QByteArray pdf = PageExport::pdfRepresentation(layout);
    EXPECT_TRUE(renderedPdf(pdf) == renderedPdf(unselectedPdf)) << "no ring in the PDF";
    EXPECT_FALSE(pdfText(pdf).contains(QStringLiteral("No Picture")));

    // The web takes the frame's look as a picture of its own: empty too.
    const QImage web = frame->output().imageRepresentation();
    ASSERT_FALSE(web.isNull());
    {
        QImage onWhite(web.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, web);
        const QRectF middle(QPointF(web.width(), web.height()) / 2 - QPointF(25, 6), QSizeF(50, 12));
        EXPECT_EQ(inkIn(onWhite, middle, FaintInk), 0) << "no placeholder on the web";
    }

    // Printed (into a PDF of the page's size) alike.
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
    const PrintInfo info = layout.effectivePrintInfo();
    printer.setPageLayout(info.pageLayout());
    ASSERT_EQ(PrintRun(layout, info, {0}).print(printer), PrintRun::Result::Printed);
    QFile printed(printer.outputFileName());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QString printedText = pdfText(printed.readAll());
    EXPECT_TRUE(printedText.contains(QStringLiteral("Review")));
    EXPECT_FALSE(printedText.contains(QStringLiteral("No Picture")));
}
