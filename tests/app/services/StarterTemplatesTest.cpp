#include "app/PdfPrintJob.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/templates/TemplateApplication.h"
#include "document/templates/TemplateConstants.h"
#include "document/printing/LayoutPaperMatch.h"
#include "document/printing/LayoutPageDrawing.h"
#include "document/printing/PageExport.h"
#include "document/printing/StandardPaper.h"
#include "document/templates/TemplateLibrary.h"
#include "elements/items/DisplayItem.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/MonthGrid.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/CalendarDocumentFixture.h"
#include "support/RenderOutput.h"
#include "ToolDocuments.h"

#include <QDir>
#include <QPageLayout>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <algorithm>

namespace {

// The templates the program ships, as the build made them, by title.
QMap<QString, QVariantMap> shippedTemplates(const QSize &paper = {})
{
    TemplateLibrary library({{QStringLiteral(ORVANE_STARTER_TEMPLATES), SystemCategory}});
    library.setPaperSize(paper);
    library.loadTemplatesAndCategories();
    QMap<QString, QVariantMap> shipped;
    for (const QVariantMap &entry : library.templates())
        if (!entry.contains(BlankTemplateKey))
            shipped.insert(entry.value(TemplateTitleKey).toString(), entry);
    return shipped;
}

// A document on the paper, as a new one of a locale that uses it starts.
std::unique_ptr<CalendarDocument> documentOnPaper(QPageSize::PageSizeId paper, int months = 1)
{
    std::unique_ptr<CalendarDocument> document = calendarDocument(months);
    document->setPrintInfo(StandardPaper::printInfo(paper));
    return document;
}

void expectElementsOnThePage(const CalendarLayout &layout)
{
    for (const DisplayItem *item : layout.displayItemsOnPage(layout.currentPage()))
        EXPECT_TRUE(QRectF(0, 0, layout.width(), layout.height())
                        .contains(QRectF(item->x(), item->y(), item->width(), item->height())))
            << "on the page";
}

} // namespace

TEST(StarterTemplates, EachOpensAppliesAndPrintsWithoutAQuestion)
{
    const QMap<QString, QVariantMap> shipped = shippedTemplates();
    // The printable part of each paper, a quarter inch in from its edges.
    const QSizeF letter(576, 756);
    const QSizeF a4(559, 806);
    const struct
    {
        const char *title;
        int interval;
        QSizeF page;
        int elements;
        QPageSize::PageSizeId paper;
    } expected[] = {
        {"Month Wall Calendar (Landscape, Letter)", 0, letter.transposed(), 3, QPageSize::Letter},
        {"Month Wall Calendar (Landscape, A4)", 0, a4.transposed(), 3, QPageSize::A4},
        {"Month Wall Calendar (Portrait, Letter)", 0, letter, 4, QPageSize::Letter},
        {"Month Wall Calendar (Portrait, A4)", 0, a4, 4, QPageSize::A4},
        {"Photo Month (Letter)", 0, letter, 2, QPageSize::Letter},
        {"Photo Month (A4)", 0, a4, 2, QPageSize::A4},
        {"Week Planner (Letter)", 1, letter.transposed(), 4, QPageSize::Letter},
        {"Week Planner (A4)", 1, a4.transposed(), 4, QPageSize::A4},
        {"Day Page (Letter)", 2, letter, 2, QPageSize::Letter},
        {"Day Page (A4)", 2, a4, 2, QPageSize::A4},
        {"Year of Mini Calendars (Letter)", 0, letter.transposed(), 12, QPageSize::Letter},
        {"Year of Mini Calendars (A4)", 0, a4.transposed(), 12, QPageSize::A4},
    };
    ASSERT_EQ(shipped.size(), std::size(expected)) << shipped.keys().join(u", ").toStdString();

    ScriptedPrompter prompter;
    const ScopedPrompter noQuestions(prompter);
    QTemporaryDir folder;
    for (const auto &want : expected) {
        SCOPED_TRACE(want.title);
        const QVariantMap entry = shipped.value(QLatin1String(want.title));
        ASSERT_FALSE(entry.isEmpty());
        EXPECT_FALSE(entry.contains(TemplateCustomKey)) << "the program's, not the user's";
        EXPECT_FALSE(entry.value(PreviewImageDataKey).toByteArray().isEmpty());
        EXPECT_EQ(entry.value(TemplateIntervalKey).toInt(), want.interval);

        // Added as a layout of its own nothing is asked (taken by the current
        // layout, the calendar's paper may differ: that question is the user's).
        // A week's calendar keeps the printing short: a page or two, seven days.
        std::unique_ptr<CalendarDocument> document = calendarDocument(1);
        const CalendarDate start = document->calendar()->startDate();
        document->calendar()->setEndDate(start.dateByAddingDays(6));
        ASSERT_EQ(TemplateApplication(*document).apply(entry, TemplateTarget::NewLayout, {}), QString());
        EventLoopTurn::finish();
        const CalendarLayout &layout = *document->currentLayout();
        EXPECT_EQ(layout.layoutInterval(), want.interval);
        EXPECT_EQ(QSizeF(layout.width(), layout.height()), want.page);
        EXPECT_EQ(layout.displayItemsOnPage(layout.currentPage()).size(), want.elements);
        expectElementsOnThePage(layout);
        // It prints on its own paper, each page on one sheet.
        EXPECT_EQ(layout.effectivePrintInfo().pageLayout().pageSize().id(), want.paper);
        const QString pdf = folder.filePath(QStringLiteral("%1.pdf").arg(want.title));
        PdfPrintJob job(pdf);
        EXPECT_TRUE(job.print(*document));
        EXPECT_TRUE(job.finish());
        const std::unique_ptr<Poppler::Document> printed(Poppler::Document::load(pdf));
        ASSERT_TRUE(printed);
        EXPECT_GT(printed->numPages(), 0);
        EXPECT_LE(printed->numPages(), want.interval == 2 ? 7 : 2) << "seven days, a sheet a page";
    }
    EXPECT_TRUE(prompter.alerts().empty());
}

// On either paper the browser lists that paper's templates first, and each
// of them, upright or turned, takes the new calendar's page without a
// question; a template of the other paper is asked about.
TEST(StarterTemplates, ThoseOfTheUsersPaperComeFirstAndTakeThePageWithoutAQuestion)
{
    for (const auto &[paper, name, other] : {std::tuple(QPageSize::A4, "A4)", "Photo Month (Letter)"),
                                             std::tuple(QPageSize::Letter, "Letter)", "Photo Month (A4)")}) {
        SCOPED_TRACE(name);
        const PrintInfo printInfo = StandardPaper::printInfo(paper);
        TemplateLibrary library({{QStringLiteral(ORVANE_STARTER_TEMPLATES), SystemCategory}});
        library.setPaperSize(LayoutPaperMatch::paperFit(printInfo).pageSize());
        library.loadTemplatesAndCategories();
        const QList<QVariantMap> listed = library.templates();
        ASSERT_EQ(listed.size(), 1 + 12);
        for (int i = 1; i <= 6; ++i)
            EXPECT_TRUE(listed[i].value(TemplateTitleKey).toString().endsWith(QLatin1String(name)))
                << listed[i].value(TemplateTitleKey).toString().toStdString();

        for (int i = 1; i <= 6; ++i) {
            SCOPED_TRACE(listed[i].value(TemplateTitleKey).toString().toStdString());
            ScriptedPrompter nobody;
            const ScopedPrompter noQuestions(nobody);
            std::unique_ptr<CalendarDocument> document = documentOnPaper(paper);
            const Calendar &calendar = *document->calendar();
            ASSERT_EQ(TemplateApplication(*document).apply(listed[i], TemplateTarget::CurrentLayout,
                                                           {calendar.startDate(), calendar.endDate()}),
                      QString());
            EventLoopTurn::finish();
            EXPECT_TRUE(nobody.alerts().empty());
            const CalendarLayout &layout = *document->currentLayout();
            expectElementsOnThePage(layout);
            // Printed on the user's paper, turned as the page is.
            const PrintInfo printed = layout.effectivePrintInfo();
            EXPECT_EQ(printed.paperName(), printInfo.paperName());
            EXPECT_EQ(printed.pageLayout().orientation(),
                      layout.width() > layout.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
            EXPECT_EQ(QSize(int(layout.width()), int(layout.height())), LayoutPaperMatch::paperFit(printed).pageSize());
        }

        ScriptedPrompter prompter;
        prompter.answerAlertWithButton(ovString(UseTemplateSize));
        const ScopedPrompter asked(prompter);
        std::unique_ptr<CalendarDocument> document = documentOnPaper(paper);
        const Calendar &calendar = *document->calendar();
        const QVariantMap otherPaper = shippedTemplates().value(QLatin1String(other));
        ASSERT_EQ(TemplateApplication(*document).apply(otherPaper, TemplateTarget::CurrentLayout,
                                                       {calendar.startDate(), calendar.endDate()}),
                  QString());
        ASSERT_EQ(prompter.alerts().size(), 1u);
        EXPECT_EQ(prompter.alerts().front().messageText, ovString(MismatchedTemplateSizeTitle));
    }
}

namespace {

// The frames of the current page's elements as shares of the page.
QList<QRectF> sharesOfThePage(const CalendarLayout &layout)
{
    QList<QRectF> shares;
    for (const DisplayItem *item : layout.displayItemsOnPage(layout.currentPage()))
        shares.append({item->x() / layout.width(), item->y() / layout.height(), item->width() / layout.width(),
                       item->height() / layout.height()});
    return shares;
}

} // namespace

// A starter taken by a calendar on other paper, its size fitted to the
// paper, keeps its design: the paper is turned the way the starter's page
// is, and every element, grids first, keeps its share of the page (an A4
// photo month on A5 kept its photo whole and squeezed its month to 114
// points).
TEST(StarterTemplates, FittedToOtherPaperEachKeepsItsDesign)
{
    for (const auto &[title, entry] : shippedTemplates().asKeyValueRange()) {
        std::unique_ptr<CalendarDocument> unfitted = calendarDocument(1);
        ASSERT_EQ(TemplateApplication(*unfitted).apply(entry, TemplateTarget::NewLayout, {}), QString());
        EventLoopTurn::finish();
        const CalendarLayout &designed = *unfitted->currentLayout();
        const QList<QRectF> design = sharesOfThePage(designed);
        const bool landscape = designed.width() > designed.height();
        for (const QPageSize::PageSizeId paper : {QPageSize::A5, QPageSize::A6, QPageSize::Legal, QPageSize::A3}) {
            SCOPED_TRACE((title + u' ' + QPageSize(paper).name()).toStdString());
            ScriptedPrompter prompter;
            prompter.answerAlertWithButton(ovString(UseCalendarSize));
            const ScopedPrompter asked(prompter);
            std::unique_ptr<CalendarDocument> document = documentOnPaper(paper);
            const Calendar &calendar = *document->calendar();
            ASSERT_EQ(TemplateApplication(*document).apply(entry, TemplateTarget::CurrentLayout,
                                                           {calendar.startDate(), calendar.endDate()}),
                      QString());
            EventLoopTurn::finish();
            EXPECT_EQ(prompter.alerts().size(), 1u);
            CalendarLayout &layout = *document->currentLayout();
            if (paper == QPageSize::A5)
                renderOnWhite(QSize(int(layout.width()), int(layout.height())), QStringLiteral("StarterOnA5 %1").arg(title),
                              [&](QPainter &painter) {
                                  drawLayoutPage(layout, painter, QRectF(0, 0, layout.width(), layout.height()),
                                                 ElementDrawingCache::Output::Vector);
                              });
            EXPECT_EQ(layout.width() > layout.height(), landscape) << "turned as the starter's page";
            EXPECT_EQ(QSize(int(layout.width()), int(layout.height())),
                      LayoutPaperMatch::paperFit(layout.effectivePrintInfo()).pageSize());
            expectElementsOnThePage(layout);
            const QList<QRectF> fitted = sharesOfThePage(layout);
            ASSERT_EQ(fitted.size(), design.size());
            for (qsizetype index = 0; index < design.size(); ++index)
                for (const auto &[share, kept] : {std::pair(design[index].x(), fitted[index].x()),
                                                  std::pair(design[index].y(), fitted[index].y()),
                                                  std::pair(design[index].width(), fitted[index].width()),
                                                  std::pair(design[index].height(), fitted[index].height())})
                    EXPECT_NEAR(kept, share, 0.02) << "element " << index;
        }
    }
}

// Every mini calendar of a shipped page shows each day of its month in its
// numbers' own font, whole in its cell; the pages as Export As draws them
// are kept for a person to look at.
TEST(StarterTemplates, MiniCalendarsShowTheirNumbersInTheirOwnFont)
{
    ScriptedPrompter prompter;
    const ScopedPrompter noQuestions(prompter);
    int miniCalendars = 0;
    for (const auto &[title, entry] : shippedTemplates().asKeyValueRange()) {
        SCOPED_TRACE(title.toStdString());
        std::unique_ptr<CalendarDocument> document = calendarDocument(1);
        ASSERT_EQ(TemplateApplication(*document).apply(entry, TemplateTarget::NewLayout, {}), QString());
        EventLoopTurn::finish();
        CalendarLayout &layout = *document->currentLayout();
        for (DisplayItem *item : layout.displayItemsOnPage(layout.currentPage())) {
            auto *mini = dynamic_cast<MonthGrid *>(item);
            if (!mini || mini->gridType() != Grid::MiniCalendarType)
                continue;
            ++miniCalendars;
            for (const GridDayShape &day : mini->dayShapes().days()) {
                if (!(day.flags & CellDrawingFlag::InInterval))
                    continue;
                const DisplayStyle &style = *mini->cellDisplayStyle(mini->dayCellKind(day.date), day.date);
                const auto number = DisplayStyleDayNumber(style).fittedNumberInDateRect(day.rect);
                ASSERT_TRUE(number) << day.date.descriptionDateOnly().toStdString();
                EXPECT_EQ(number->font, style.textFont()) << day.date.descriptionDateOnly().toStdString();
            }
        }
        const QImage exported = QImage::fromData(PageExport::tiffRepresentation(layout));
        ASSERT_FALSE(exported.isNull());
        keepRendering(exported.scaledToWidth(exported.width() / 2, Qt::SmoothTransformation),
                      QStringLiteral("Starter %1").arg(title));
    }
    EXPECT_EQ(miniCalendars, 2 * (2 + 2 + 2 + 12)) << "on Letter and on A4";
}

// The wall calendars' mini calendars show what Insert's pair shows and the
// help promises: the month before the page's and the month after.
TEST(StarterTemplates, TheWallCalendarsMiniCalendarsShowTheMonthsBeforeAndAfterThePage)
{
    ScriptedPrompter prompter;
    const ScopedPrompter noQuestions(prompter);
    int wallCalendars = 0;
    for (const auto &[title, entry] : shippedTemplates().asKeyValueRange()) {
        if (!title.startsWith(QLatin1String("Month Wall Calendar")))
            continue;
        SCOPED_TRACE(title.toStdString());
        ++wallCalendars;
        std::unique_ptr<CalendarDocument> document = calendarDocument(12);
        ASSERT_EQ(TemplateApplication(*document).apply(entry, TemplateTarget::NewLayout, {}), QString());
        CalendarLayout &layout = *document->currentLayout();
        layout.setCurrentPage(layout.pageNumberOfIntervalWithDate(CalendarDate(2008, 3, 1)));
        EventLoopTurn::finish();
        QList<int> months;
        for (DisplayItem *item : layout.displayItemsOnPage(layout.currentPage()))
            if (auto *mini = dynamic_cast<MonthGrid *>(item); mini && mini->gridType() == Grid::MiniCalendarType)
                months.append(mini->gridDate().monthOfYear());
        std::sort(months.begin(), months.end());
        EXPECT_EQ(months, QList<int>({2, 4})) << "on the March page";
    }
    EXPECT_EQ(wallCalendars, 4);
}

// A six-week month of the Photo Month template on A4 has short day cells:
// a holiday whose title takes more lines than its cell has is printed as
// far as it goes, ending in an ellipsis, before the day's badge; one whose
// cell has room for one line shows that line.
TEST(StarterTemplates, OnAnA4PhotoMonthEveryHolidayIsPrintedAsFarAsItGoes)
{
    ScriptedPrompter nobody;
    const ScopedPrompter noQuestions(nobody);
    std::unique_ptr<CalendarDocument> document = documentOnPaper(QPageSize::A4, 12);
    ASSERT_EQ(TemplateApplication(*document).apply(shippedTemplates().value(QStringLiteral("Photo Month (A4)")),
                                                   TemplateTarget::CurrentLayout,
                                                   {CalendarDate(2027, 1, 1), CalendarDate(2027, 12, 31)}),
              QString());
    const auto allDay = [](const CalendarDate &day, const char *title) {
        return EventLine{true, day, day, QString::fromUtf8(title), {}, 0};
    };
    ToolDocuments::addEventLines(*document, {allDay(CalendarDate(2027, 5, 3), "Early May Bank Holiday"),
                                             allDay(CalendarDate(2027, 5, 30), "A long weekend away at the lake"),
                                             allDay(CalendarDate(2027, 5, 30), "Pack the car"),
                                             allDay(CalendarDate(2027, 5, 31), "Spring Bank Holiday"),
                                             allDay(CalendarDate(2027, 11, 20), "Dinner at Ünal's – bring Käsekuchen")});
    EventLoopTurn::finish();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("year.pdf"));
    PdfPrintJob job(path);
    ASSERT_TRUE(job.print(*document));
    ASSERT_TRUE(job.finish());
    const std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(path));
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 12);

    CalendarLayout &layout = *document->currentLayout();
    const QChar ellipsis(0x2026);
    const struct
    {
        CalendarDate day;
        const char *title;
        bool overflows;
        QStringList printed;
    } cases[] = {
        {CalendarDate(2027, 5, 3), "Early May Bank Holiday", false, {"Early", "May", "Bank", "Holiday"}},
        {CalendarDate(2027, 5, 30), "A long weekend away at the lake", true, {"A long", "weekend", ellipsis}},
        {CalendarDate(2027, 5, 31), "Spring Bank Holiday", false, {"Spring", "Bank", "Holiday"}},
        {CalendarDate(2027, 11, 20), "Dinner at Ünal's – bring Käsekuchen", false, {"Dinner", "Ünal's", "Käsekuchen"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const int page = layout.pageNumberOfIntervalWithDate(c.day);
        layout.setCurrentPage(page);
        EventLoopTurn::finish();
        const QImage drawn = QImage::fromData(PageExport::tiffRepresentation(layout));
        keepRendering(drawn.scaledToWidth(drawn.width() / 2, Qt::SmoothTransformation),
                      QStringLiteral("PhotoMonthA4 %1").arg(c.day.descriptionDateOnly()));
        keepRendering(pdf->page(page)->renderToImage(100, 100),
                      QStringLiteral("PhotoMonthA4 printed %1").arg(c.day.descriptionDateOnly()));
        MonthGrid *grid = nullptr;
        for (DisplayItem *item : layout.displayItemsOnPage(page))
            if (auto *month = dynamic_cast<MonthGrid *>(item))
                grid = month;
        ASSERT_TRUE(grid);
        const GridDayShape *cell = grid->dayShapes().dayForDate(c.day);
        ASSERT_TRUE(cell);
        EXPECT_EQ(grid->displayRecord().didDrawingOverflowForDate(c.day), c.overflows);
        // The layout's record places it in its cell (on the page, as the
        // grid stands unturned).
        const auto shown = std::find_if(cell->eventShapes.cbegin(), cell->eventShapes.cend(), [&](const GridEventShape &shape) {
            return shape.event->title() == QString::fromUtf8(c.title);
        });
        ASSERT_NE(shown, cell->eventShapes.cend());
        EXPECT_GT(shown->shape.bounds().intersected(cell->rect).height(), 8) << "a line's room at least";
        // On paper, where the page prints: a quarter inch in.
        const QRectF onPaper = cell->rect.translated(18, 18);
        const QString text = pdf->page(page)->text(onPaper);
        for (const QString &word : c.printed)
            EXPECT_TRUE(text.contains(word)) << text.toStdString() << " lacks " << word.toStdString();
    }
}
