#include "app/PdfPrintJob.h"
#include "document/CalendarLayout.h"
#include "support/PaperFit.h"
#include "support/RenderOutput.h"

#include "GridPages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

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
