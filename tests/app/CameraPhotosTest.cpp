#include "GridPages.h"

#include "app/PdfPrintJob.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "document/commands/ElementCreation.h"
#include "editing/CalendarView.h"
#include "editing/OVScrollView.h"
#include "editing/window/CalendarWindow.h"
#include "elements/items/DisplayItem.h"
#include "graphics/ImagePlacement.h"
#include "model/CalendarImage.h"
#include "support/CameraPhoto.h"
#include "support/PhotoDrawn.h"
#include "support/HeapPeak.h"
#include "support/PaperFit.h"
#include "support/PdfImageList.h"
#include "support/PopplerComplaints.h"
#include "support/ProcessorTime.h"
#include "support/QuietWindowHost.h"
#include "support/RenderOutput.h"
#include "support/SanitizerAllowance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <cstdio>

namespace {

// A photo at a size cameras make, placed fitted in a frame of its own shape
// on a Letter page.
struct CameraSize
{
    const char *name;
    QSize frame;
    quint16 orientation;
    QRectF place;
};

// The layout prints a quarter inch in from the paper's edge (PaperFit).
constexpr qreal PrintedInset = 18;
// What a page shown or printed costs beside the photo (fonts, the window,
// the PDF writer), and what a whole decoding of the photo would cost.
constexpr size_t PageMemory = size_t(60) << 20;

qint64 megapixels(const QSize &frame)
{
    return qint64(frame.width()) * frame.height() / 1000000;
}

size_t wholeDecoding(const QSize &frame)
{
    return size_t(frame.width()) * size_t(frame.height()) * 4;
}

class CameraPhotosTest : public ::testing::Test
{
protected:
    // A saved document of one page with the photo of `size` on it.
    QString packageWith(const CameraSize &size)
    {
        const QString photo = m_folder.filePath(QString::fromLatin1(size.name) + QStringLiteral(".jpg"));
        {
            QFile file(photo);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(CameraPhoto::jpeg(size.frame, size.orientation));
        }
        GridPages page({CalendarDate(2027, 6, 1), 1, QSizeF(576, 756), std::nullopt});
        fitLayoutToPaper(page.layout(), QPageSize::Letter);
        DisplayItem *frame = page.document().elementCreation().addPictureDisplayItemWithPath(photo);
        EXPECT_TRUE(frame);
        if (!frame)
            return {};
        frame->setX(float(size.place.x()));
        frame->setY(float(size.place.y()));
        frame->setWidth(float(size.place.width()));
        frame->setHeight(float(size.place.height()));
        frame->backgroundImage()->setImageMode(ImagePlacement::FittedMode);
        EventLoopTurn::finish();
        const QString package = m_folder.filePath(QString::fromLatin1(size.name) + QStringLiteral(".orvane"));
        EXPECT_FALSE(DocumentPackage::saveAs(page.document(), package).has_value());
        return package;
    }

    // The document opened in a window as a user opens it, until its page is
    // drawn with its photo; the page as the window shows it.
    QImage shownOnScreen(const QString &package)
    {
        DocumentOpenResult opened = DocumentLifecycle::open(package);
        EXPECT_TRUE(opened.document);
        if (!opened.document)
            return {};
        CalendarWindow window(std::move(opened.document), m_host);
        window.resize(900, 1000);
        QSignalSpy drawn(&window, &CalendarWindow::pageDrawn);
        window.show();
        // Only for a hang: the photo is decoded by a worker meanwhile.
        EXPECT_TRUE(drawn.wait(240000));
        return window.scrollView()->calendarView().grab().toImage();
    }

    // The document printed as `orvane --print-pdf` prints it.
    QString printed(const QString &package)
    {
        DocumentOpenResult opened = DocumentLifecycle::open(package);
        EXPECT_TRUE(opened.document);
        if (!opened.document)
            return {};
        const QString pdf = package + QStringLiteral(".pdf");
        PdfPrintJob job(pdf);
        EXPECT_TRUE(job.print(*opened.document));
        EXPECT_TRUE(job.finish());
        EXPECT_EQ(opened.document->pictures().takeUndrawnPictures(), (QMap<QString, QString>{}));
        return pdf;
    }

    // Each size drawn on screen and printed, compared with the photo scaled
    // down, each costing a bounded part of what its whole decoding would.
    void drawsAndPrints(const CameraSize &size)
    {
        SCOPED_TRACE(size.name);
        const QString package = packageWith(size);
        ASSERT_FALSE(package.isEmpty());
        const qint64 fileBytes = QFileInfo(QDir(package).filePath(QStringLiteral("Pictures/%1.jpg").arg(size.name))).size();

        HeapPeak screenMemory;
        qint64 before = processorTimeSpent().count();
        const QImage screen = shownOnScreen(package);
        const qint64 screenWork = processorTimeSpent().count() - before;
        const size_t screenGrowth = screenMemory.growth();
        keepRendering(screen, QStringLiteral("CameraPhotos %1 on screen").arg(size.name));
        PhotoDrawn::expectIn(screen, size.place, size.orientation, "on screen");

        HeapPeak printMemory;
        before = processorTimeSpent().count();
        const QString pdf = printed(package);
        const qint64 printWork = processorTimeSpent().count() - before;
        const size_t printGrowth = printMemory.growth();
        EXPECT_EQ(popplerComplaints(pdf), QString());
        bool passedThrough = false;
        for (const PdfImageRow &row : pdfImageList(pdf))
            passedThrough |= QSize(row.width, row.height) == size.frame && row.encoding == QLatin1String("jpeg");
        EXPECT_TRUE(passedThrough) << "the photo's own file in the PDF";
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
        ASSERT_TRUE(document && document->numPages() == 1);
        constexpr qreal Dpi = 72;
        const QImage paper = document->page(0)->renderToImage(Dpi, Dpi);
        keepRendering(paper, QStringLiteral("CameraPhotos %1 printed").arg(size.name));
        PhotoDrawn::expectIn(paper, size.place.translated(PrintedInset, PrintedInset), size.orientation, "printed");

        std::printf("%s (%lld MP): on screen %lld ms of processor time, %zu MB at most; printed %lld ms, %zu MB "
                    "(a whole decoding: %zu MB)\n",
                    size.name, qlonglong(megapixels(size.frame)), qlonglong(screenWork), screenGrowth >> 20,
                    qlonglong(printWork), printGrowth >> 20, wholeDecoding(size.frame) >> 20);
        // Before, a photo past 128 MB decoded was not drawn at all, and one
        // within it was decoded whole on each path, and kept.
        const size_t bound = PageMemory + size_t(2 * fileBytes) + SanitizerAllowance::Bytes;
        EXPECT_LT(screenGrowth, bound);
        EXPECT_LT(printGrowth, bound);
        // The work of reading the photo's data once or twice, with room.
        const qint64 workBound = (2000 + 40 * megapixels(size.frame)) * SanitizerAllowance::WorkFactor;
        EXPECT_LT(screenWork, workBound);
        EXPECT_LT(printWork, workBound);
    }

private:
    QTemporaryDir m_folder;
    QuietWindowHost m_host;
};

} // namespace

// Photos of phones and cameras most people have: 12 and 24 megapixels (the
// 24 held upright, its frame turned by its Exif orientation) and 45.
TEST_F(CameraPhotosTest, PhotosOfCommonSizesDrawOnScreenAndPrintInBoundedMemory)
{
    const CameraSize sizes[] = {
        {"12 MP", QSize(4000, 3000), 1, QRectF(36, 36, 400, 300)},
        {"24 MP upright", QSize(6000, 4000), 6, QRectF(36, 36, 300, 450)},
        {"45 MP", QSize(8192, 5464), 1, QRectF(36, 36, 450, 300.15)},
    };
    for (const CameraSize &size : sizes)
        drawsAndPrints(size);
}

// The largest photos cameras make, 61 and 102 megapixels, and a panorama of
// 20,000 x 3,000 pixels a page wide: in one test, whose work the largest
// sizes bound.
TEST_F(CameraPhotosTest, TheLargestPhotosAndAPanoramaDrawOnScreenAndPrintInBoundedMemory)
{
    const CameraSize sizes[] = {
        {"61 MP", QSize(9504, 6336), 1, QRectF(36, 36, 450, 300)},
        {"102 MP", QSize(11648, 8736), 1, QRectF(36, 36, 400, 300)},
        {"panorama", QSize(20000, 3000), 1, QRectF(18, 100, 540, 81)},
    };
    for (const CameraSize &size : sizes)
        drawsAndPrints(size);
}
