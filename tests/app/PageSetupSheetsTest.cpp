#include "app/PdfPrintJob.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "document/printing/LayoutPaperMatch.h"
#include "document/templates/TemplateApplication.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/print/QtPrintPanels.h"
#include "platform/print/ScriptedPrintPanels.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "support/PrintedSheets.h"
#include "support/RenderOutput.h"
#include "support/ScopedUserSetting.h"
#include "support/ShippedStarters.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <iostream>
#include <memory>

namespace {

// The print options and page setup answered from scripts; the print panel
// the system's own, the Qt print dialog, printing to a PDF file, its Print
// button pressed as a user presses it.
class SystemPrintPanel : public ScriptedPrintPanels
{
public:
    explicit SystemPrintPanel(QString pdfPath)
        : m_pdfPath(std::move(pdfPath))
    {
    }

    bool runPrintPanel(QPrinter &printer, QWidget *window) override
    {
        printer.setOutputFileName(m_pdfPath);
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, &presser, [&presser] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            const auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
            if (!buttons)
                return;
            for (QAbstractButton *button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    presser.stop();
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
        });
        presser.start(20);
        return QtPrintPanels().runPrintPanel(printer, window);
    }

private:
    QString m_pdfPath;
};

int pagesOf(const QString &pdfPath, const QMarginsF &margins, const QString &name)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    if (!pdf) {
        ADD_FAILURE() << "no PDF at " << pdfPath.toStdString();
        return 0;
    }
    for (int sheet = 0; sheet < pdf->numPages(); ++sheet) {
        const std::unique_ptr<Poppler::Page> page = pdf->page(sheet);
        const QString past = inkPastThePrintableArea(*page, margins);
        EXPECT_TRUE(past.isEmpty()) << "sheet " << sheet + 1 << ": " << past.toStdString();
        if (sheet == 0)
            keepRendering(page->renderToImage(72, 72), QStringLiteral("PageSetupSheets %1").arg(name));
    }
    return pdf->numPages();
}


struct PaperSetUp
{
    QPageSize::PageSizeId paper;
    int scale;
    // The layout fits the part of the paper the printer prints on (1) or
    // the whole sheet (0), and the question's answer.
    int handling;
    AlertAnswer answer;
    // Wider than the starter's own (18 points), or as wide.
    QMarginsF printerMargins;

    QString name() const
    {
        return QStringLiteral("%1 at %2 %3 %4 margins %5")
            .arg(QPageSize(paper).name())
            .arg(scale)
            .arg(handling == LayoutPaperMatch::UsableAreaHandling ? QLatin1String("printable") : QLatin1String("whole"))
            .arg(answer == AlertAnswer::First ? QLatin1String("Yes") : QLatin1String("No"))
            .arg(printerMargins.left());
    }
};

// A4 and A5 across at 71 %, 50 % and 120 %: the page kept as it is or fitted
// to the part of the paper the printer prints on, with the printer's margins
// as wide as the page's; and at 71 %, fitted to the whole sheet, or kept,
// where they are wider.
QList<PaperSetUp> setUps()
{
    QList<PaperSetUp> all;
    const QMarginsF sameMargins(18, 18, 18, 18);
    const QMarginsF widerMargins(30, 24, 30, 24);
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::A5}) {
        for (const int scale : {71, 50, 120})
            for (const AlertAnswer answer : {AlertAnswer::First, AlertAnswer::Second})
                all.append({paper, scale, LayoutPaperMatch::UsableAreaHandling, answer, sameMargins});
        all.append({paper, 71, 0, AlertAnswer::First, widerMargins});
        all.append({paper, 71, LayoutPaperMatch::UsableAreaHandling, AlertAnswer::Second, widerMargins});
    }
    return all;
}

} // namespace

// The A4 wall calendar starter given other paper, scale and margins in page
// setup, its question answered Yes or No: each page prints over as many
// sheets as the question says (one, when it says nothing or the page took
// what a sheet holds), by the print panel and as the command line prints
// the saved document, and nothing prints where the printer cannot.
TEST(PageSetupSheets, EachPagePrintsOverTheSheetsThePageSetupQuestionTells)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is set up: the print panel offers it rather than a PDF";
    const ScopedUserSetting handling(OVDefaultLayoutSizeHandling);
    const QVariantMap starter = shippedTemplates().value(QStringLiteral("Month Wall Calendar (Landscape, A4)"));
    ASSERT_FALSE(starter.isEmpty());
    QTemporaryDir folder;
    constexpr int Months = 2;
    int tiledCases = 0;
    int shrunkCases = 0;
    for (const PaperSetUp &setUp : setUps()) {
        const QString name = setUp.name();
        SCOPED_TRACE(name.toStdString());
        UserSettings::standard().setInteger(LayoutPaperMatch::UsableAreaHandling, OVDefaultLayoutSizeHandling);
        const QString panelPdf = folder.filePath(name + QStringLiteral(" panel.pdf"));
        SystemPrintPanel panels(panelPdf);
        const PrintPanels::Installed installedPanels(panels);
        ScriptedPrompter prompter;
        const ScopedPrompter installedPrompter(prompter);

        std::unique_ptr<CalendarDocument> document = documentOnPaper(QPageSize::A4, Months);
        const Calendar &calendar = *document->calendar();
        ASSERT_EQ(TemplateApplication(*document).apply(starter, TemplateTarget::CurrentLayout,
                                                       {calendar.startDate(), calendar.endDate()}),
                  QString());
        EventLoopTurn::finish();
        CalendarLayout &layout = *document->currentLayout();
        UserSettings::standard().setInteger(setUp.handling, OVDefaultLayoutSizeHandling);
        const PrintInfo chosen(
            QPageLayout(QPageSize(setUp.paper), QPageLayout::Landscape, setUp.printerMargins, QPageLayout::Point),
            QString(), setUp.scale);
        const bool asked = !LayoutPaperMatch::layoutFits(layout, LayoutPaperMatch::printedFit(chosen));
        panels.answerPageSetup(PageSetupAnswer{chosen, 1});
        if (asked)
            prompter.answerAlert(setUp.answer);
        ASSERT_TRUE(document->runPageLayout());
        ASSERT_EQ(prompter.alerts().size(), asked ? 1u : 0u);
        // The question tells how a page prints as it is; Yes takes what one
        // sheet holds.
        const int told = asked ? sheetsToldByPageSetup(prompter.alerts().back().informativeText) : 1;
        const int sheets = asked && setUp.answer == AlertAnswer::First ? 1 : told;
        tiledCases += sheets > 1 ? 1 : 0;
        shrunkCases += layout.leftMargin() < setUp.printerMargins.left() && sheets == 1 ? 1 : 0;
        EventLoopTurn::finish();

        panels.answerPrintOptions(PrintOptions{PrintOptions::AllPages, 0, Months - 1});
        ASSERT_EQ(document->printDocument(), DocumentPrinting::Outcome::Printed);
        const int panelPages = pagesOf(panelPdf, setUp.printerMargins, name + QStringLiteral(" panel"));
        EXPECT_EQ(panelPages, Months * sheets) << "by the print panel";

        const QString package = folder.filePath(name + QStringLiteral(".orvane"));
        ASSERT_FALSE(DocumentPackage::saveAs(*document, package).has_value());
        document.reset();
        EventLoopTurn::finish();
        DocumentOpenResult reopened = DocumentLifecycle::open(package);
        ASSERT_TRUE(reopened.document);
        const QString commandLinePdf = folder.filePath(name + QStringLiteral(" command line.pdf"));
        PdfPrintJob job(commandLinePdf);
        ASSERT_TRUE(job.print(*reopened.document));
        ASSERT_TRUE(job.finish());
        const int commandLinePages = pagesOf(commandLinePdf, setUp.printerMargins, name + QStringLiteral(" command line"));
        EXPECT_EQ(commandLinePages, Months * sheets) << "as the command line prints the saved document";
        std::cout << name.toStdString() << ": " << (asked ? "asked" : "not asked") << ", told " << told << ", "
                  << sheets << " sheet(s) a page; printed " << panelPages << " by the panel, " << commandLinePages
                  << " by the command line for " << Months << " pages\n";
    }
    EXPECT_GE(tiledCases, 2) << "some pages, kept as they were, print over several sheets";
    EXPECT_GE(shrunkCases, 2) << "some pages, wider than the printer prints on, print smaller on one sheet";
}
