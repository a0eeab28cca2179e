#include "app/PdfPrintJob.h"
#include "document/CalendarLayout.h"
#include "document/printing/StandardPaper.h"
#include "document/templates/TemplateApplication.h"
#include "document/templates/TemplateConstants.h"
#include "document/templates/TemplateLibrary.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/CalendarDocumentFixture.h"
#include "support/PaperFit.h"
#include "support/PdfImageList.h"
#include "support/RenderOutput.h"

#include "GridPages.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <set>

TEST(PdfPrintJob, PrintsEachDocumentsWholeLayoutOnItsOwnPaperIntoOnePdf)
{
    GridPages winter({CalendarDate(2025, 1, 1), 3, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(winter.layout(), QPageSize::Letter);
    winter.layout().setCurrentPage(1);
    GridPages spring({CalendarDate(2026, 4, 1), 2, QSizeF(559, 806), std::nullopt});
    fitLayoutToPaper(spring.layout(), QPageSize::A4);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calendars.pdf"));

    PdfPrintJob job(path);
    ASSERT_TRUE(job.print(winter.document()));
    ASSERT_TRUE(job.print(spring.document()));
    ASSERT_TRUE(job.finish());

    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 5);
    const QStringList months{"January", "February", "March", "April", "May"};
    for (int sheet = 0; sheet < 5; ++sheet) {
        SCOPED_TRACE(sheet);
        const std::unique_ptr<Poppler::Page> page = pdf->page(sheet);
        EXPECT_EQ(page->pageSizeF().toSize(), sheet < 3 ? QSize(612, 792) : QSize(595, 842));
        EXPECT_TRUE(page->text(QRectF()).contains(months.at(sheet))) << qPrintable(page->text(QRectF()));
    }
    keepRendering(pdf->page(0)->renderToImage(72, 72), QStringLiteral("PdfPrintJob_firstSheet"));
    EXPECT_EQ(winter.layout().currentPage(), 1) << "the user's page comes back";
}

TEST(PdfPrintJob, AFileThatCannotBeWrittenIsAFailure)
{
    GridPages month({CalendarDate(2025, 1, 1), 1, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(month.layout(), QPageSize::Letter);
    PdfPrintJob job(QStringLiteral("/nonexistent-folder/calendars.pdf"));
    EXPECT_FALSE(job.print(month.document()));
    EXPECT_FALSE(job.finish());
}

namespace {

// A photo as a camera or a phone leaves it: a JPEG file of some 2 megapixels,
// each of the year's a colour of its own with a texture.
QString writtenPhoto(const QString &path, int month)
{
    QImage pixels(1800, 1200, QImage::Format_RGB32);
    QRandomGenerator noise{quint32(month)};
    const QColor tone = QColor::fromHsv((month - 1) * 30, 160, 200);
    for (int y = 0; y < pixels.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int grain = int(noise.bounded(24)) + ((x / 40 + y / 40) % 2) * 20;
            row[x] = qRgb(std::min(tone.red() + grain, 255), std::min(tone.green() + grain, 255),
                          std::min(tone.blue() + grain, 255));
        }
    }
    EXPECT_TRUE(pixels.save(path, "JPEG", 85));
    return path;
}

// A year of the Photo Month template on A4, each month's page with a
// photo of its own in the template's picture frame (without them, when
// `photos` is empty); printed with PdfPrintJob into `pdf`.
void printPhotoYear(const QStringList &photos, const QString &pdf)
{
    TemplateLibrary library({{QStringLiteral(ORVANE_STARTER_TEMPLATES), SystemCategory}});
    library.loadTemplatesAndCategories();
    QVariantMap photoMonth;
    for (const QVariantMap &entry : library.templates())
        if (entry.value(TemplateTitleKey) == QLatin1String("Photo Month (A4)"))
            photoMonth = entry;
    ASSERT_FALSE(photoMonth.isEmpty());
    ScriptedPrompter nobody;
    const ScopedPrompter noQuestions(nobody);
    std::unique_ptr<CalendarDocument> document = calendarDocument(12);
    document->setPrintInfo(StandardPaper::printInfo(QPageSize::A4));
    ASSERT_EQ(TemplateApplication(*document).apply(photoMonth, TemplateTarget::CurrentLayout,
                                                   {CalendarDate(2027, 1, 1), CalendarDate(2027, 12, 31)}),
              QString());
    EventLoopTurn::finish();
    CalendarLayout &layout = *document->currentLayout();
    ASSERT_EQ(layout.layoutPageCount(), 12);
    DisplayItem *frame = nullptr;
    for (DisplayItem *item : layout.displayItemsOnPage(layout.currentPage()))
        if (item->entity()->name() == NoteDisplayEntity)
            frame = item;
    ASSERT_TRUE(frame);
    const QRectF place(frame->x(), frame->y(), frame->width(), frame->height());
    if (!photos.isEmpty()) {
        layout.removeDisplayItemsObject(frame, CalendarLayout::PageScope::AllPages);
        for (int month = 0; month < 12; ++month) {
            layout.setCurrentPage(month);
            DisplayItem *photo = document->elementCreation().addPictureDisplayItemWithPath(photos.at(month));
            ASSERT_TRUE(photo);
            photo->setWidth(float(place.width()));
            photo->setHeight(float(place.height()));
            photo->setX(float(place.x()));
            photo->setY(float(place.y()));
        }
        layout.setCurrentPage(0);
    }
    EventLoopTurn::finish();
    PdfPrintJob job(pdf);
    ASSERT_TRUE(job.print(*document));
    ASSERT_TRUE(job.finish());
}

} // namespace

// A year of photos prints into a PDF not much larger than the photos and
// the pages without them: each photo goes in as its own JPEG file, once.
TEST(PdfPrintJob, AYearOfPhotosTakesLittleMoreThanThePhotosThemselves)
{
    QTemporaryDir folder;
    QStringList photos;
    qint64 photoBytes = 0;
    for (int month = 1; month <= 12; ++month) {
        photos.append(writtenPhoto(folder.filePath(QStringLiteral("Month %1.jpg").arg(month)), month));
        photoBytes += QFileInfo(photos.last()).size();
    }
    const QString bare = folder.filePath(QStringLiteral("bare.pdf"));
    const QString year = folder.filePath(QStringLiteral("year.pdf"));
    printPhotoYear({}, bare);
    printPhotoYear(photos, year);
    const qint64 bareBytes = QFileInfo(bare).size();
    const qint64 yearBytes = QFileInfo(year).size();
    EXPECT_LE(double(yearBytes), 1.5 * double(photoBytes + bareBytes))
        << yearBytes << " bytes for " << photoBytes << " of photos and " << bareBytes << " of pages";

    std::set<int> photoObjects;
    for (const PdfImageRow &row : pdfImageList(year)) {
        if (row.width != 1800 || row.height != 1200)
            continue;
        EXPECT_EQ(row.encoding, QStringLiteral("jpeg")) << "page " << row.page;
        photoObjects.insert(row.object);
    }
    EXPECT_EQ(photoObjects.size(), 12u) << "each photo once";
    QFile printed(year);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    for (const QString &photo : photos) {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(bytes.contains(file.readAll())) << photo.toStdString();
    }
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(year);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 12);
    const QImage june = pdf->page(5)->renderToImage(36, 36);
    keepRendering(june, QStringLiteral("PdfPrintJob_photoJune"));
    // The photo fills the frame at the top of the page: June's hue.
    const QColor shown = june.pixelColor(june.width() / 2, june.height() / 5);
    EXPECT_NEAR(shown.hsvHue(), 150, 20) << qPrintable(shown.name());
}
