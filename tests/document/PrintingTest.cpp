#include "GridPages.h"

#include "document/CalendarLayout.h"
#include "document/printing/DocumentPrinting.h"
#include "document/printing/PrintPagination.h"
#include "document/printing/PrintStrideExample.h"
#include "document/printing/PrintingConstants.h"
#include "elements/items/DisplayItem.h"
#include "grids/CellGrid.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/print/ScriptedPrintPanels.h"
#include "platform/prompt/FilePanelFolders.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "support/QStringPrinting.h"
#include "support/RenderOutput.h"
#include "support/ScopedUserSetting.h"

#include <QDir>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <poppler-qt6.h>

namespace {

// Letter across, 18 points of printer margin on every side: 756 by 576
// points to print on.
PrintInfo letterAcross(double scaling = 100)
{
    return PrintInfo(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(18, 18, 18, 18),
                                 QPageLayout::Point),
                     QString(), scaling);
}

PrintInfo a4Upright()
{
    return PrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 20, 10, 20),
                                 QPageLayout::Point));
}

bool isDarkPixel(QRgb pixel)
{
    return qGray(pixel) < 128;
}

bool isWhite(QRgb pixel)
{
    return qGray(pixel) > 250;
}

// Pixels of two renderings whose colours lie further apart than `tolerance`
// in some channel.
int pixelsApart(const QImage &one, const QImage &other, int tolerance)
{
    int apart = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            apart += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                               std::abs(qBlue(a) - qBlue(b))})
                     > tolerance;
        }
    return apart;
}

// While held, elements draw themselves straight onto whatever they are
// drawn on, as printing drew them before their recorded layers were replayed.
class ElementsDrawnStraight
{
public:
    ElementsDrawnStraight()
    {
        if (DisplayItem::isCachedDrawing())
            DisplayItem::toggleCachedDrawing();
    }
    ~ElementsDrawnStraight()
    {
        if (!DisplayItem::isCachedDrawing())
            DisplayItem::toggleCachedDrawing();
    }
    Q_DISABLE_COPY_MOVE(ElementsDrawnStraight)
};

// A year of monthly pages, January to December 2025, each 756 by 576 points
// with margins of 18 on Letter across: one sheet a page. The panels and
// alerts answer from scripts; the print options setting starts empty.
class PrintingTest : public ::testing::Test
{
protected:
    PrintingTest()
    {
        UserSettings::standard().removeObjectForKey(printAccessoryPanelSettings);
        UserSettings::standard().setInteger(1, OVDefaultLayoutSizeHandling);
        UserSettings::standard().setInteger(0, OVDisplayUnits);
        layout().setPrintInfo(letterAcross());
        for (const auto setMargin : {&CalendarLayout::setLeftMargin, &CalendarLayout::setRightMargin,
                                     &CalendarLayout::setTopMargin, &CalendarLayout::setBottomMargin})
            (layout().*setMargin)(18);
        settle();
    }

    CalendarLayout &layout() { return pages.layout(); }
    DocumentPrinting &printing() { return pages.document().printing(); }
    void settle()
    {
        EventLoopTurn::finish();
        pages.document().undoManager()->removeAllActions();
    }

    QString pdfPath() const { return folder.filePath(QStringLiteral("printed.pdf")); }
    // The print panel prints to the PDF file.
    void printPanelChoosesPdf(const QString &path)
    {
        panels.answerPrintPanel([path](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
        });
    }
    DocumentPrinting::Outcome print(const PrintOptions &options)
    {
        panels.answerPrintOptions(options);
        printPanelChoosesPdf(pdfPath());
        return pages.document().printDocument();
    }
    std::unique_ptr<Poppler::Document> printed() const { return Poppler::Document::load(pdfPath()); }

    GridPages pages{{CalendarDate(2025, 1, 1), 12, QSizeF(756, 576), std::nullopt}};
    ScriptedPrintPanels panels;
    const PrintPanels::Installed installedPanels{panels};
    ScriptedPrompter prompter;
    const ScopedPrompter installedPrompter{prompter};
    QTemporaryDir folder;
    ScopedUserSetting keptOptions{printAccessoryPanelSettings};
    ScopedUserSetting keptHandling{OVDefaultLayoutSizeHandling};
    ScopedUserSetting keptUnits{OVDisplayUnits};
};

} // namespace

// Range --------------------------------------------------------------------------------

TEST_F(PrintingTest, RangeBoundsFollowTheStyleStayOnThePagesAndNeverCross)
{
    PrintRange &range = printing().range();
    pages.showPage(4);
    EXPECT_EQ(range.options(), (PrintOptions{PrintOptions::CurrentPage, 4, 4}));
    EXPECT_FALSE(range.printEnableRangeSelection());

    range.setPrintRangeStyle(PrintOptions::AllPages);
    EXPECT_EQ(range.options(), (PrintOptions{PrintOptions::AllPages, 0, 11}));
    range.setPrintRangeStart(20);
    EXPECT_EQ(range.options(), (PrintOptions{PrintOptions::AllPages, 11, 11}));
    range.setPrintRangeStyle(PrintOptions::FromTo);
    EXPECT_TRUE(range.printEnableRangeSelection());
    range.setPrintRangeEnd(3);
    EXPECT_EQ(range.options(), (PrintOptions{PrintOptions::FromTo, 3, 3}));
    range.setPrintRangeStart(-5);
    range.setPrintRangeEnd(7);
    EXPECT_EQ(range.options(), (PrintOptions{PrintOptions::FromTo, 0, 7}));
    EXPECT_EQ(range.printPageCount(), 8);
    EXPECT_EQ(range.printPageRangeIntervalNames(), layout().intervalNames());
    range.setPrintRangeStyle(PrintOptions::CurrentPage);
    EXPECT_EQ(range.options(), (PrintOptions{PrintOptions::CurrentPage, 4, 4}));
}

TEST_F(PrintingTest, SavedOptionsComeBackFittedToTheLayoutAndBadValuesAreIgnored)
{
    UserSettings &settings = UserSettings::standard();
    settings.setObject(QVariantMap{{printRangeStyle, 2}, {printRangeStart, 2}, {printRangeEnd, 40},
                                   {QStringLiteral("other"), 1}},
                       printAccessoryPanelSettings);
    PrintRange &range = printing().range();
    range.loadPrintSettings();
    EXPECT_EQ(range.options(), (PrintOptions{PrintOptions::FromTo, 2, 11}));
    range.savePrintSettings();
    EXPECT_EQ(settings.dictionaryForKey(printAccessoryPanelSettings),
              (QVariantMap{{printRangeStyle, 2}, {printRangeStart, 2}, {printRangeEnd, 11}}));

    // All pages are all the pages the layout has now; text is no number.
    settings.setObject(QVariantMap{{printRangeStyle, 1}, {printRangeStart, QStringLiteral("5")}},
                       printAccessoryPanelSettings);
    range.loadPrintSettings();
    EXPECT_EQ(range.options(), (PrintOptions{PrintOptions::AllPages, 0, 11}));
}

// Pagination ---------------------------------------------------------------------------

TEST(PrintPagination, TakesEveryStrideThPageOfTheRangeWithinTheLayout)
{
    const struct
    {
        int start, end, stride, count;
        QList<int> pages;
    } cases[] = {
        {0, 11, 3, 12, {0, 3, 6, 9}},
        {0, 11, 1, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {2, 9, 4, 12, {2, 6}},
        {5, 5, 2, 12, {5}},
        {0, 11, 0, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {8, 30, 2, 12, {8, 10}},
        {0, 3, 1, 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrintPagination::printableIntervals(c.start, c.end, c.stride, c.count), c.pages)
            << c.start << "-" << c.end << " by " << c.stride << " of " << c.count;
}

TEST(PrintPagination, TilesAPageOverTheSheetsItNeedsRowByRow)
{
    // 756 by 576 to print on at 100 %; the page is 1.5 times as wide and 2.1 times as high.
    const PrintPagination pagination({QSize(1134, 1210), QMargins(18, 18, 18, 18), QSizeF(792, 612), {}, 1, {3, 7}});
    EXPECT_EQ(pagination.printSize(), QSizeF(756, 576));
    EXPECT_EQ(pagination.printHorizPageCount(), 2);
    EXPECT_EQ(pagination.printVertPageCount(), 3);
    EXPECT_EQ(pagination.sheetCount(), 12);
    EXPECT_EQ(pagination.rectForPage(1).layoutPage, 3);
    EXPECT_EQ(pagination.rectForPage(4).rect, QRectF(756, 576, 756, 576));
    EXPECT_EQ(pagination.rectForPage(7).layoutPage, 7);
    EXPECT_EQ(pagination.rectForPage(12).rect, QRectF(756, 1152, 756, 576));

    // At 50 % a sheet holds twice as much of the page each way.
    const PrintPagination half({QSize(1134, 1210), QMargins(18, 18, 18, 18), QSizeF(792, 612), {}, 0.5, {0}});
    EXPECT_EQ(half.printSize(), QSizeF(1512, 1152));
    EXPECT_EQ(half.sheetCount(), 2);

    // Where the printer keeps wider margins than the page's, nothing prints
    // where it cannot: a page the sheet holds inside the page's margins is
    // drawn as much smaller as the printer's leave room for, on one sheet;
    // tiles show what it prints on, at each edge inside the wider margin.
    const QMarginsF printerMargins(30, 10, 18, 40);
    const PrintPagination tiled({QSize(1134, 1210), QMargins(18, 18, 18, 18), QSizeF(792, 612), printerMargins, 1, {0}});
    EXPECT_EQ(tiled.printSize(), QSizeF(744, 554));
    EXPECT_EQ(tiled.shrink(), 1);
    EXPECT_EQ(tiled.sheetCount(), 6);
    const PrintPagination shrunk({QSize(756, 576), QMargins(18, 18, 18, 18), QSizeF(792, 612), printerMargins, 1, {0}});
    EXPECT_EQ(shrunk.printSize(), QSizeF(756, 576));
    EXPECT_DOUBLE_EQ(shrunk.shrink(), 554.0 / 576);
    EXPECT_EQ(shrunk.sheetCount(), 1);

    const PrintPagination noRoom({QSize(600, 600), QMargins(400, 0, 400, 0), QSizeF(792, 612), {}, 1, {0}});
    EXPECT_FALSE(noRoom.isPrintable());
    EXPECT_EQ(noRoom.sheetCount(), 0);
}

// Printing -----------------------------------------------------------------------------

// Where the print panel would write a PDF: named after the document, beside
// it, never "print.pdf" where the program was started; the folder the user
// then chose is where the next one goes.
TEST_F(PrintingTest, ThePrintPanelsPdfIsNamedAfterTheDocumentBesideIt)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is set up: the panel offers it rather than a PDF";
    const ScopedUserSetting lastFolders(FilePanelFolders::LastFoldersKey);
    UserSettings::standard().removeObjectForKey(FilePanelFolders::LastFoldersKey);
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("chosen")));
    pages.document().setPackage(folder.filePath(QStringLiteral("Year.orvane")), nullptr);
    QWidget window;
    window.setWindowFilePath(pages.document().packagePath());
    QStringList offered;
    const auto printTo = [&](const QString &pdf) {
        panels.answerPrintOptions(PrintOptions{PrintOptions::CurrentPage, 0, 0});
        panels.answerPrintPanel([&, pdf](QPrinter &printer) {
            offered << printer.docName() << printer.outputFileName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        EXPECT_EQ(pages.document().printDocument(&window), DocumentPrinting::Outcome::Printed);
    };
    printTo(folder.filePath(QStringLiteral("chosen/Year.pdf")));
    printTo(pdfPath());
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Year.orvane"), folder.filePath(QStringLiteral("Year.pdf")),
                                    QStringLiteral("Year.orvane"), folder.filePath(QStringLiteral("chosen/Year.pdf"))}));
}

TEST_F(PrintingTest, PrintsEveryStrideThPageOfTheRangeOnePdfPageEachAndPutsTheUsersPageBack)
{
    pages.showPage(5);
    layout().setScale(150);
    layout().setPrintStride(3);
    settle();
    QStringList statuses;
    QObject::connect(&printing(), &DocumentPrinting::overlayStatusChanged,
                     [&statuses](const QString &status) { statuses << status; });

    ASSERT_EQ(print({PrintOptions::AllPages, 0, 0}), DocumentPrinting::Outcome::Printed);

    const auto pdf = printed();
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 4);
    const QStringList months{"January", "April", "July", "October"};
    for (int sheet = 0; sheet < 4; ++sheet) {
        const auto page = pdf->page(sheet);
        EXPECT_EQ(page->pageSizeF(), QSizeF(792, 612));
        EXPECT_TRUE(page->text(QRectF()).contains(months.at(sheet))) << qPrintable(page->text(QRectF()));
    }
    const QImage first = pdf->page(0)->renderToImage(72, 72);
    keepRendering(first, QStringLiteral("Printing_strideFirstSheet"));
    // The page sits inside the printer's margins: white there, the grid's cells within.
    EXPECT_TRUE(isWhite(first.pixel(9, 300)));
    EXPECT_TRUE(isWhite(first.pixel(400, 603)));
    EXPECT_FALSE(isWhite(first.pixel(400, 300)));
    EXPECT_FALSE(isWhite(first.pixel(22, 300)));

    EXPECT_EQ(layout().currentPage(), 5);
    EXPECT_EQ(layout().scale(), 150);
    EXPECT_FALSE(layout().drawingState().calendarPrinting());
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Printing…"), QString()}));
    EXPECT_FALSE(pages.document().undoManager()->canUndo());
    EXPECT_EQ(UserSettings::standard().dictionaryForKey(printAccessoryPanelSettings).value(printRangeEnd), 11);
}

TEST_F(PrintingTest, APageWiderThanTheSheetPrintsAcrossTwoSheets)
{
    layout().setWidth(1134);
    ASSERT_EQ(print({PrintOptions::FromTo, 1, 1}), DocumentPrinting::Outcome::Printed);
    const auto pdf = printed();
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    // The grid still fills the left 756 points: the second sheet shows its
    // last 378 points and then white paper.
    const QImage second = pdf->page(1)->renderToImage(72, 72);
    keepRendering(second, QStringLiteral("Printing_secondSheetAcross"));
    int lastDark = -1;
    for (int x = 0; x < second.width(); ++x)
        for (int y = 100; y < 500; y += 7)
            if (isDarkPixel(second.pixel(x, y)))
                lastDark = x;
    EXPECT_GT(lastDark, 18 + 378 - 6);
    EXPECT_LT(lastDark, 18 + 378 + 2);
    // The first sheet ends at the printer's margin: the grid's recorded
    // layer, replayed whole, stays inside the sheet.
    const QImage first = pdf->page(0)->renderToImage(72, 72);
    keepRendering(first, QStringLiteral("Printing_firstSheetAcross"));
    for (int y = 100; y < 500; y += 7)
        EXPECT_TRUE(isWhite(first.pixel(18 + 756 + 3, y))) << y;
    EXPECT_FALSE(isWhite(first.pixel(18 + 756 - 3, 300)));
}

// Titles of one and two lines, beside day numbers and under other titles, in
// a grid whose own look draws alike either way (a solid fill, no shadow of
// its own): printed, the sheet shows its text where the grid drawn straight
// onto the printer puts it, not a fraction of a point off. Only the events'
// shadows, cast at the detail their blur shows, may differ a little.
TEST_F(PrintingTest, APrintedSheetLooksAsTheGridDrawnStraightOntoThePrinter)
{
    const QStringList titles{"Lunch with the team", "Dentist at noon", "regional planning", "Board meeting",
                             "Call the office back", "Swim"};
    QList<EventLine> events;
    for (int i = 0; i < 60; ++i) {
        const CalendarDate day = CalendarDate(2025, 3, 1).dateByAddingDays(i % 31);
        const bool allDay = i % 5 == 0;
        const CalendarDate start = allDay ? day : CalendarDate::fromDayNumber(day.dayNumber(), (8 + i % 9) * 3600);
        events << EventLine{allDay, start, allDay ? day : start.dateByAddingSeconds(3600), titles.at(i % titles.size()),
                            {}, 0};
    }
    pages.addEvents(events);
    pages.grid().setShadowEnabled(false);
    pages.grid().setFillMode(DisplayItem::SolidFill);
    settle();
    const auto printedMarch = [this](const QString &name) {
        EXPECT_EQ(print({PrintOptions::FromTo, 2, 2}), DocumentPrinting::Outcome::Printed);
        const auto pdf = printed();
        if (!pdf || pdf->numPages() != 1)
            return QImage();
        const auto sheet = pdf->page(0);
        EXPECT_TRUE(sheet->text(QRectF()).contains(QStringLiteral("Dentist at noon")));
        const QImage rendered = sheet->renderToImage(100, 100);
        keepRendering(rendered, name);
        return rendered;
    };

    const QImage replayed = printedMarch(QStringLiteral("Printing_sheetReplayed"));
    QImage straight;
    {
        const ElementsDrawnStraight drawnStraight;
        straight = printedMarch(QStringLiteral("Printing_sheetDrawnStraight"));
    }
    ASSERT_FALSE(replayed.isNull());
    ASSERT_EQ(replayed.size(), straight.size());
    EXPECT_EQ(pixelsApart(replayed, straight, 40), 0);
}

TEST_F(PrintingTest, CancellingChangesNothingAndAFailingPrinterIsReportedAsAFailure)
{
    panels.answerPrintOptions(std::nullopt);
    EXPECT_EQ(pages.document().printDocument(), DocumentPrinting::Outcome::Cancelled);
    EXPECT_EQ(panels.printPanelCount(), 0);
    EXPECT_TRUE(UserSettings::standard().dictionaryForKey(printAccessoryPanelSettings).isEmpty());

    panels.answerPrintOptions(PrintOptions{PrintOptions::AllPages, 0, 0});
    printPanelChoosesPdf(folder.filePath(QStringLiteral("no such folder/printed.pdf")));
    prompter.answerAlert(AlertAnswer::First);
    EXPECT_EQ(pages.document().printDocument(), DocumentPrinting::Outcome::Failed);
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().front().messageText, QStringLiteral("The calendar could not be printed."));
    EXPECT_EQ(layout().currentPage(), 0);
    EXPECT_FALSE(layout().drawingState().calendarPrinting());
    // The options chosen are kept all the same.
    EXPECT_EQ(UserSettings::standard().dictionaryForKey(printAccessoryPanelSettings).value(printRangeStyle), 1);

    for (const auto setMargin : {&CalendarLayout::setLeftMargin, &CalendarLayout::setRightMargin})
        (layout().*setMargin)(400);
    prompter.answerAlert(AlertAnswer::First);
    EXPECT_EQ(print({PrintOptions::CurrentPage, 0, 0}), DocumentPrinting::Outcome::Failed);
    EXPECT_EQ(prompter.unansweredCount(), 0);
}

// Page setup ---------------------------------------------------------------------------

TEST_F(PrintingTest, PageSetupOnTheSamePaperStoresTheStrideAndAsksNothing)
{
    panels.answerPageSetup(PageSetupAnswer{letterAcross(), 2});
    EXPECT_TRUE(pages.document().runPageLayout());
    ASSERT_EQ(panels.pageSetupRequests().size(), 1u);
    const PageSetupRequest &request = panels.pageSetupRequests().front();
    EXPECT_EQ(request.printStride, 1);
    EXPECT_EQ(request.printInfo, letterAcross());
    EXPECT_EQ(request.strideExample(2), QStringLiteral("For example: January, March, May, …"));
    EXPECT_EQ(layout().printStride(), 2);
    EXPECT_TRUE(prompter.alerts().empty());

    panels.answerPageSetup(std::nullopt);
    EXPECT_FALSE(pages.document().runPageLayout());
    EXPECT_EQ(layout().printStride(), 2);
}

TEST_F(PrintingTest, NewPaperOffersTheLayoutItsSizeAndYesFitsItAsOneUndoStep)
{
    const struct
    {
        int handling;
        AlertAnswer answer;
        QSize size;
        QMargins margins;
        QString title;
    } cases[] = {
        {1, AlertAnswer::First, QSize(575, 802), QMargins(10, 20, 10, 20),
         QStringLiteral("The printable area of the paper differs from the size of the page.")},
        {0, AlertAnswer::First, QSize(595, 842), QMargins(),
         QStringLiteral("The paper differs from the size of the page.")},
        {1, AlertAnswer::Second, QSize(756, 576), QMargins(18, 18, 18, 18), QString()},
    };
    for (const auto &c : cases) {
        UserSettings::standard().setInteger(c.handling, OVDefaultLayoutSizeHandling);
        panels.answerPageSetup(PageSetupAnswer{a4Upright(), 1});
        prompter.answerAlert(c.answer);
        ASSERT_TRUE(pages.document().runPageLayout());
        const AlertRequest &alert = prompter.alerts().back();
        if (!c.title.isEmpty()) {
            EXPECT_EQ(alert.messageText, c.title);
        }
        EXPECT_EQ(QSize(int(layout().width()), int(layout().height())), c.size) << c.handling;
        EXPECT_EQ(QMargins(layout().leftMargin(), layout().topMargin(), layout().rightMargin(),
                           layout().bottomMargin()),
                  c.margins);
        EventLoopTurn::finish();
        if (c.answer == AlertAnswer::First) {
            // Size and margins go back in one step; the page set-up stays.
            pages.document().undoManager()->undo();
            EXPECT_EQ(layout().width(), 756);
            EXPECT_EQ(layout().leftMargin(), 18);
        }
        layout().setPrintInfo(letterAcross());
        settle();
    }
    EXPECT_EQ(prompter.alerts().front().informativeText,
              QStringLiteral("The paper is 575.0 pt × 802.0 pt and the page is 756.0 pt × 576.0 pt. The paper's "
                             "margins are left 10.0 pt, right 10.0 pt, top 20.0 pt, bottom 20.0 pt; the page's are "
                             "left 18.0 pt, right 18.0 pt, top 18.0 pt, bottom 18.0 pt. Do you want the page to take "
                             "the size and margins of the paper?\n\nAs it is, each page prints over 2 sheets."));
}

// A page of A4 across (806 by 559 points inside margins of 18) printed at
// 71 % on A5 across: the margins keep their size, so a sheet holds 787 by
// 540 points of the page, and the page as it is prints over 4 sheets. Page
// setup says so and offers that size; "No" keeps the page (and the 4
// sheets), "Yes" makes it what one sheet holds, which it then fills.
TEST_F(PrintingTest, AtAScalePageSetupOffersWhatOneSheetHoldsAndSaysHowManySheetsThePagePrintsOver)
{
    const PrintInfo a5At71(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(18, 18, 18, 18),
                                       QPageLayout::Point),
                           QString(), 71);
    layout().setWidth(806);
    layout().setHeight(559);
    settle();
    const auto sheetsOfJanuary = [this] {
        EXPECT_EQ(print({PrintOptions::FromTo, 0, 0}), DocumentPrinting::Outcome::Printed);
        const auto pdf = printed();
        return pdf ? pdf->numPages() : 0;
    };

    panels.answerPageSetup(PageSetupAnswer{a5At71, 1});
    prompter.answerAlert(AlertAnswer::Second);
    ASSERT_TRUE(pages.document().runPageLayout());
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().back().informativeText,
              QStringLiteral("Printed at 71 %, the paper holds a page of 787.0 pt × 540.0 pt, and the page is 806.0 pt "
                             "× 559.0 pt. The paper's margins are left 18.0 pt, right 18.0 pt, top 18.0 pt, bottom "
                             "18.0 pt; the page's are left 18.0 pt, right 18.0 pt, top 18.0 pt, bottom 18.0 pt. Do you "
                             "want the page to take that size and the margins of the paper?\n\n"
                             "As it is, each page prints over 4 sheets."));
    EXPECT_EQ(layout().printInfo().scaling(), 71);
    EXPECT_EQ(QSize(int(layout().width()), int(layout().height())), QSize(806, 559));
    EXPECT_EQ(sheetsOfJanuary(), 4);

    panels.answerPageSetup(PageSetupAnswer{a5At71, 1});
    prompter.answerAlert(AlertAnswer::First);
    ASSERT_TRUE(pages.document().runPageLayout());
    ASSERT_EQ(prompter.alerts().size(), 2u);
    EXPECT_EQ(QSize(int(layout().width()), int(layout().height())), QSize(787, 540));
    EventLoopTurn::finish();
    ASSERT_EQ(sheetsOfJanuary(), 1);
    // The grid reaches the sheet's margins: 787 by 540 points at 71 % are
    // 559 by 384 on paper, within 18 points of its edges.
    const QImage sheet = printed()->page(0)->renderToImage(72, 72);
    keepRendering(sheet, QStringLiteral("Printing_a5At71"));
    EXPECT_EQ(sheet.size(), QSize(595, 420));
    for (const QPoint inside : {QPoint(24, 210), QPoint(570, 210), QPoint(300, 396)})
        EXPECT_FALSE(isWhite(sheet.pixel(inside))) << inside.x() << ", " << inside.y();
    for (const QPoint outside : {QPoint(9, 210), QPoint(586, 210), QPoint(300, 411)})
        EXPECT_TRUE(isWhite(sheet.pixel(outside))) << outside.x() << ", " << outside.y();

    // Page setup again at that scale: the page fits, nothing is asked.
    panels.answerPageSetup(PageSetupAnswer{a5At71, 1});
    ASSERT_TRUE(pages.document().runPageLayout());
    EXPECT_EQ(prompter.alerts().size(), 2u);
}

TEST_F(PrintingTest, TheStrideExampleNamesMonthsWeeksOrWeekDays)
{
    Calendar &calendar = *pages.document().calendar();
    const struct
    {
        int interval;
        QString example;
    } cases[] = {
        {CalendarLayoutServices::Monthly, QStringLiteral("For example: January, April, July, …")},
        {CalendarLayoutServices::Weekly, QStringLiteral("For example: week of January 1, week of January 22, week of February 12, …")},
        {CalendarLayoutServices::Daily, QStringLiteral("For example: Wednesday, Saturday, Tuesday, …")},
        {7, QStringLiteral("For example: , , , …")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(buildPrintStrideExampleForStride(calendar, c.interval, 3), c.example) << c.interval;
}
