#include "ProgramSession.h"

#include "GridPages.h"

#include "document/DocumentPackage.h"
#include "platform/print/ScriptedPrintPanels.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "support/PaperFit.h"
#include "support/PrintedSheets.h"

#include <QPageLayout>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

// Two months on Letter given A5 at 71 % in page setup, its question answered
// No (each page kept, printing over the sheets the question tells) or Yes
// (the page takes what one sheet holds), saved and printed by
// `orvane --print-pdf`: each page over as many sheets as the question told,
// nothing outside the part of the paper the printer prints on.
TEST(Program, PrintsEachPageOverTheSheetsPageSetupToldOf)
{
    constexpr int Months = 2;
    const QMarginsF printerMargins(18, 18, 18, 18);
    for (const AlertAnswer answer : {AlertAnswer::Second, AlertAnswer::First}) {
        SCOPED_TRACE(answer == AlertAnswer::First ? "Yes" : "No");
        ProgramSession session;
        const QString package = session.work(QStringLiteral("Two months.orvane"));
        int told = 0;
        {
            GridPages months({CalendarDate(2025, 1, 1), Months, QSizeF(576, 756), std::nullopt});
            fitLayoutToPaper(months.layout(), QPageSize::Letter);
            ScriptedPrintPanels panels;
            const PrintPanels::Installed installedPanels(panels);
            ScriptedPrompter prompter;
            const ScopedPrompter installedPrompter(prompter);
            panels.answerPageSetup(PageSetupAnswer{
                PrintInfo(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, printerMargins, QPageLayout::Point),
                          QString(), 71),
                1});
            prompter.answerAlert(answer);
            ASSERT_TRUE(months.document().runPageLayout());
            ASSERT_EQ(prompter.alerts().size(), 1u);
            told = answer == AlertAnswer::First ? 1 : sheetsToldByPageSetup(prompter.alerts().back().informativeText);
            EventLoopTurn::finish();
            ASSERT_FALSE(DocumentPackage::saveAs(months.document(), package).has_value());
        }
        if (answer == AlertAnswer::Second)
            EXPECT_GT(told, 1) << "a Letter page is wider than what A5 holds at 71 %";
        const QString pdfPath = session.work(QStringLiteral("Two months.pdf"));
        ASSERT_EQ(session.run({QStringLiteral("--print-pdf"), pdfPath, package}), 0) << session.standardError().toStdString();
        const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
        ASSERT_TRUE(pdf);
        EXPECT_EQ(pdf->numPages(), Months * told);
        for (int sheet = 0; sheet < pdf->numPages(); ++sheet) {
            const std::unique_ptr<Poppler::Page> page = pdf->page(sheet);
            EXPECT_EQ(page->pageSizeF().toSize(), QSize(420, 595));
            EXPECT_EQ(inkPastThePrintableArea(*page, printerMargins), QString()) << "sheet " << sheet + 1;
        }
    }
}
