#include "app/PdfPrintJob.h"
#include "document/DocumentPackage.h"
#include "document/printing/PageExport.h"
#include "document/printing/PrintRun.h"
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
#include "support/ExifOrientation.h"
#include "support/JpegBytes.h"
#include "support/PaperFit.h"
#include "support/PdfImageList.h"
#include "support/QStringPrinting.h"
#include "support/PopplerComplaints.h"
#include "support/RenderOutput.h"

#include "GridPages.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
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
// each of the year's a colour of its own with a texture, its frame turned
// from upright as `orientation` (1 to 8) tells.
QString writtenPhoto(const QString &path, int month, quint16 orientation = 1)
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
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(pixels.save(&buffer, "JPEG", 85));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(orientation == 1 ? jpeg : withExifOrientation(jpeg, orientation));
    return path;
}

// A year of the Photo Month template on A4, the first months' pages each
// with a photo of its own in the template's picture frame (none when
// `photos` is empty).
void makePhotoYear(const QStringList &photos, std::unique_ptr<CalendarDocument> &document)
{
    TemplateLibrary library({{QStringLiteral(ORVANE_STARTER_TEMPLATES), SystemCategory}});
    library.loadTemplatesAndCategories();
    QVariantMap photoMonth;
    for (const QVariantMap &entry : library.templates())
        if (entry.value(TemplateTitleKey) == QLatin1String("Photo Month (A4)"))
            photoMonth = entry;
    ASSERT_FALSE(photoMonth.isEmpty());
    document = calendarDocument(12);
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
        for (int month = 0; month < photos.size(); ++month) {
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
}

// The ways a document's pages go into a PDF file.
enum class PdfOutput {
    // File > Print into a PDF file: every page.
    PrintCommand,
    // File > Export As a PDF: the current page.
    ExportAs,
    // orvane --print-pdf: every page.
    CommandLine,
};

const char *nameOf(PdfOutput output)
{
    switch (output) {
    case PdfOutput::PrintCommand:
        return "Print";
    case PdfOutput::ExportAs:
        return "Export As";
    case PdfOutput::CommandLine:
        return "--print-pdf";
    }
    return "";
}

// False when the output reports a failure.
bool writePdf(CalendarDocument &document, PdfOutput output, const QString &path)
{
    CalendarLayout &layout = *document.currentLayout();
    switch (output) {
    case PdfOutput::PrintCommand: {
        const PrintInfo info = layout.effectivePrintInfo();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setColorMode(QPrinter::Color);
        printer.setPageLayout(info.pageLayout());
        QList<int> pages;
        for (int page = 0; page < layout.layoutPageCount(); ++page)
            pages.append(page);
        return PrintRun(layout, info, pages).print(printer) == PrintRun::Result::Printed;
    }
    case PdfOutput::ExportAs:
        return !PageExport::exportCurrentPage(document, path, PageExportFormat::Pdf).has_value();
    case PdfOutput::CommandLine: {
        PdfPrintJob job(path);
        return job.print(document) && job.finish();
    }
    }
    return false;
}

QByteArray bytesOfFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The hue a month's photo (writtenPhoto) shows on a page of the PDF.
void expectPhotoOnPage(const QString &pdfPath, int page, int month, const QString &name)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf);
    ASSERT_GT(pdf->numPages(), page);
    const QImage shown = pdf->page(page)->renderToImage(36, 36);
    keepRendering(shown, name);
    // The photo fills the frame at the top of the page.
    const QColor colour = shown.pixelColor(shown.width() / 2, shown.height() / 5);
    const int apart = std::abs(colour.hsvHue() - (month - 1) * 30) % 360;
    EXPECT_LE(std::min(apart, 360 - apart), 20) << qPrintable(colour.name());
}

} // namespace

// A year of photos prints into a PDF not much larger than the photos and
// the pages without them: each photo goes in as its own JPEG file, once,
// also a phone's photo held turned or mirrored (the year's months take the
// eight orientations in turn); Print, Export As and the command line alike,
// and the same after the document was saved (its photos then read from the
// package, which is written under a temporary name and renamed).
TEST(PdfPrintJob, AYearOfPhotosTakesLittleMoreThanThePhotosThemselvesAlsoOnceSaved)
{
    ScriptedPrompter nobody;
    const ScopedPrompter noQuestions(nobody);
    QTemporaryDir folder;
    QStringList photos;
    QList<QByteArray> photoFiles;
    qint64 photoBytes = 0;
    for (int month = 1; month <= 12; ++month) {
        photos.append(writtenPhoto(folder.filePath(QStringLiteral("Month %1.jpg").arg(month)), month,
                                   quint16((month - 1) % 8 + 1)));
        photoFiles.append(bytesOfFile(photos.last()));
        photoBytes += photoFiles.last().size();
    }
    std::unique_ptr<CalendarDocument> bareYear;
    makePhotoYear({}, bareYear);
    ASSERT_TRUE(bareYear);
    const QString bare = folder.filePath(QStringLiteral("bare.pdf"));
    ASSERT_TRUE(writePdf(*bareYear, PdfOutput::CommandLine, bare));
    const qint64 bareBytes = QFileInfo(bare).size();
    std::unique_ptr<CalendarDocument> year;
    makePhotoYear(photos, year);
    ASSERT_TRUE(year);

    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "never saved");
        if (saved) {
            ASSERT_FALSE(DocumentPackage::saveAs(*year, folder.filePath(QStringLiteral("Year.orvane"))).has_value());
        }
        for (const PdfOutput output : {PdfOutput::CommandLine, PdfOutput::PrintCommand, PdfOutput::ExportAs}) {
            SCOPED_TRACE(nameOf(output));
            const QString path = folder.filePath(QStringLiteral("year %1 %2.pdf").arg(saved).arg(int(output)));
            ASSERT_TRUE(writePdf(*year, output, path));
            const bool wholeYear = output != PdfOutput::ExportAs;
            if (wholeYear) {
                const qint64 yearBytes = QFileInfo(path).size();
                EXPECT_LE(double(yearBytes), 1.5 * double(photoBytes))
                    << yearBytes << " bytes for " << photoBytes << " of photos and " << bareBytes << " of pages";
            }
            std::set<int> photoObjects;
            for (const PdfImageRow &row : pdfImageList(path)) {
                if (row.width != 1800 || row.height != 1200)
                    continue;
                EXPECT_EQ(row.encoding, QStringLiteral("jpeg")) << "page " << row.page;
                photoObjects.insert(row.object);
            }
            EXPECT_EQ(photoObjects.size(), wholeYear ? 12u : 1u) << "each photo once";
            const QByteArray printed = bytesOfFile(path);
            for (int month = 0; month < (wholeYear ? 12 : 1); ++month) {
                EXPECT_TRUE(printed.contains(photoFiles.at(month))) << "month " << month + 1 << "'s own bytes";
            }
            // The photo fills the frame at the top of the page: June's hue.
            expectPhotoOnPage(path, wholeYear ? 5 : 0, wholeYear ? 6 : 1,
                              QStringLiteral("PdfPrintJob_photo %1 %2").arg(saved).arg(int(output)));
        }
    }
}

// Where Qt's PDF writer writes a form the photos cannot be put into whole
// (another Qt version's), the photos are drawn as pixels: every output
// still writes a whole PDF that shows them, with no stand-in left in it.
TEST(PdfPrintJob, WhereThePdfCannotTakeThePhotosWholeTheyAreDrawnAsPixels)
{
    ScriptedPrompter nobody;
    const ScopedPrompter noQuestions(nobody);
    QTemporaryDir folder;
    const QStringList photos{writtenPhoto(folder.filePath(QStringLiteral("January.jpg")), 1),
                             writtenPhoto(folder.filePath(QStringLiteral("February.jpg")), 2)};
    std::unique_ptr<CalendarDocument> year;
    makePhotoYear(photos, year);
    ASSERT_TRUE(year);
    const PdfPhotoPassThrough::UnreadableFormForTests unreadable;
    for (const PdfOutput output : {PdfOutput::CommandLine, PdfOutput::PrintCommand, PdfOutput::ExportAs}) {
        SCOPED_TRACE(nameOf(output));
        const QString path = folder.filePath(QStringLiteral("pixels %1.pdf").arg(int(output)));
        ASSERT_TRUE(writePdf(*year, output, path));
        const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        ASSERT_TRUE(pdf);
        EXPECT_EQ(pdf->numPages(), output == PdfOutput::ExportAs ? 1 : 12);
        int photoRows = 0;
        for (const PdfImageRow &row : pdfImageList(path)) {
            EXPECT_FALSE(row.width == 8 && row.height == 1) << "a stand-in on page " << row.page;
            photoRows += row.width == 1800 && row.height == 1200 ? 1 : 0;
        }
        EXPECT_EQ(photoRows, output == PdfOutput::ExportAs ? 1 : 2);
        EXPECT_FALSE(bytesOfFile(path).contains(bytesOfFile(photos.first()))) << "drawn anew";
        expectPhotoOnPage(path, 0, 1, QStringLiteral("PdfPrintJob_pixels %1").arg(int(output)));
    }
}

// A photo whose file is damaged (cut off, a marker where none may stand, a
// scan without coded data, coded data broken off by an end marker, or cut
// at one) goes into a PDF as the pixels it decodes to, encoded anew, never
// as the file it is: every output writes a PDF that poppler reads and draws
// without a word, showing what the file holds.
TEST(PdfPrintJob, ADamagedPhotoGoesInAsThePixelsItDecodesTo)
{
    ScriptedPrompter nobody;
    const ScopedPrompter noQuestions(nobody);
    QTemporaryDir folder;
    const QByteArray endOfImage("\xff\xd9", 2);
    struct Damage
    {
        const char *what;
        std::function<QByteArray(const QByteArray &)> done;
    };
    const Damage damages[] = {
        {"cut off", [](const QByteArray &bytes) { return bytes.first(bytes.size() * 2 / 3); }},
        // Decoders read on past a restart marker out of its turn.
        {"a restart out of turn",
         [](const QByteArray &bytes) {
             QByteArray changed = bytes;
             return changed.insert(bytes.size() * 3 / 4, QByteArray("\xff\xd3", 2));
         }},
        {"a scan without data", [&](const QByteArray &bytes) { return bytes.first(JpegBytes::firstScanData(bytes)) + endOfImage; }},
        {"an end marker in its scan",
         [&](const QByteArray &bytes) {
             QByteArray changed = bytes;
             return changed.insert(bytes.size() / 2, endOfImage);
         }},
        {"cut at an end marker in its scan",
         [&](const QByteArray &bytes) { return bytes.first(bytes.size() / 2) + endOfImage; }},
    };
    QStringList photos;
    QList<QByteArray> damaged;
    for (const Damage &damage : damages) {
        const QString path = writtenPhoto(folder.filePath(QString::fromLatin1(damage.what) + QStringLiteral(".jpg")),
                                          int(photos.size()) + 1, photos.isEmpty() ? 6 : 1);
        damaged.append(damage.done(bytesOfFile(path)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged.last());
        photos.append(path);
    }
    std::unique_ptr<CalendarDocument> year;
    makePhotoYear(photos, year);
    ASSERT_TRUE(year);
    for (const PdfOutput output : {PdfOutput::CommandLine, PdfOutput::PrintCommand, PdfOutput::ExportAs}) {
        SCOPED_TRACE(nameOf(output));
        const QString path = folder.filePath(QStringLiteral("damaged %1.pdf").arg(int(output)));
        ASSERT_TRUE(writePdf(*year, output, path));
        EXPECT_EQ(popplerComplaints(path), QString());
        const QByteArray printed = bytesOfFile(path);
        for (const QByteArray &bytes : damaged) {
            const qsizetype coded = JpegBytes::firstScanData(bytes);
            if (bytes.size() - coded >= 256) {
                EXPECT_FALSE(printed.contains(bytes.sliced(coded, 256))) << "the file's coded bytes";
            }
        }
        int photoRows = 0;
        for (const PdfImageRow &row : pdfImageList(path)) {
            if (std::max(row.width, row.height) != 1800)
                continue;
            EXPECT_EQ(row.encoding, QStringLiteral("jpeg")) << "page " << row.page;
            ++photoRows;
        }
        EXPECT_EQ(photoRows, output == PdfOutput::ExportAs ? 1 : int(photos.size()));
        expectPhotoOnPage(path, 0, 1, QStringLiteral("PdfPrintJob_cutOff %1").arg(int(output)));
    }
}
