/*
 * Applies the shipped starter templates to new calendars and checks the result in the layout's
 * elements, in rendered pixels and in printed PDFs read back through Poppler. A test takes an
 * entry from the shipped templates or a TemplateLibrary, applies it as a new layout or to the
 * current one, lets the event loop turn and then examines the current layout. A ScriptedPrompter
 * stands in for the user while its ScopedPrompter lives: it gives a scripted answer, and its list
 * of alerts shows what was asked. Lengths are in points; the two helpers that draw and compare
 * pages share a scale of two pixels a point.
 */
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
#include "grids/CellGrid.h"
#include "grids/MonthGrid.h"
#include "grids/GridWeekDay.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "platform/settings/UserSettings.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/CalendarDocumentFixture.h"
#include "support/RenderOutput.h"
#include "support/ScopedDefaultLocale.h"
#include "support/ScopedUserSetting.h"
#include "support/ShippedStarters.h"
#include "ToolDocuments.h"

#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QPageLayout>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <iostream>

namespace {

// Checks the frames of the current page's elements. One that touches the page's edge passes, since
// QRectF::contains counts the edges as inside, but one that passes it by a fraction fails.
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
    // A quarter inch is 18 points, so each length loses 36: Letter's 612 by 792 becomes 576 by
    // 756, and A4's 595 by 842 becomes 559 by 806.
    const QSizeF a4(559, 806);
    // The interval is 0 for the pages of a month, the year page among them, 1 for a week and 2 for
    // a day. Elements are counted on the layout's current page.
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
    // The loop only looks up the titles listed above. Comparing the counts first makes a shipped
    // template that is missing from the table fail too.
    ASSERT_EQ(shipped.size(), std::size(expected)) << shipped.keys().join(u", ").toStdString();

    ScriptedPrompter prompter;
    const ScopedPrompter noQuestions(prompter);
    QTemporaryDir folder;
    for (const auto &want : expected) {
        SCOPED_TRACE(want.title);
        // A title that isn't shipped gives an empty map, which the next line stops at.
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
        // The end date belongs to the calendar, so six days after the start makes seven.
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
        // The job is finished before the file is opened below, so Poppler reads the complete PDF.
        EXPECT_TRUE(job.finish());
        const std::unique_ptr<Poppler::Document> printed(Poppler::Document::load(pdf));
        ASSERT_TRUE(printed);
        EXPECT_GT(printed->numPages(), 0);
        // A day page takes up to seven sheets for seven days. Seven days can touch two weeks or
        // two months, so the other starters may take two.
        EXPECT_LE(printed->numPages(), want.interval == 2 ? 7 : 2) << "seven days, a sheet a page";
    }
    // One prompter served all the templates and its alerts add up, so a single check covers every
    // round.
    EXPECT_TRUE(prompter.alerts().empty());
}

// On either paper the browser lists that paper's templates first, and each
// of them, upright or turned, takes the new calendar's page without a
// question; a template of the other paper is asked about.
TEST(StarterTemplates, ThoseOfTheUsersPaperComeFirstAndTakeThePageWithoutAQuestion)
{
    // The endings leave out the opening bracket so that they fit both forms of title, such as
    // "Photo Month (A4)" and "Month Wall Calendar (Portrait, A4)".
    for (const auto &[paper, name, other] : {std::tuple(QPageSize::A4, "A4)", "Photo Month (Letter)"),
                                             std::tuple(QPageSize::Letter, "Letter)", "Photo Month (A4)")}) {
        SCOPED_TRACE(name);
        const PrintInfo printInfo = StandardPaper::printInfo(paper);
        TemplateLibrary library({{QStringLiteral(ORVANE_STARTER_TEMPLATES), SystemCategory}});
        // The library is told the paper's page size before it loads, and the order of the list is
        // then checked against that paper.
        library.setPaperSize(LayoutPaperMatch::paperFit(printInfo).pageSize());
        library.loadTemplatesAndCategories();
        const QList<QVariantMap> listed = library.templates();
        // The list holds one entry more than the twelve starters, at index 0. The paper's own six
        // are therefore expected at 1 to 6, with the other paper's behind them.
        ASSERT_EQ(listed.size(), 1 + 12);
        for (int i = 1; i <= 6; ++i)
            EXPECT_TRUE(listed[i].value(TemplateTitleKey).toString().endsWith(QLatin1String(name)))
                << listed[i].value(TemplateTitleKey).toString().toStdString();

        for (int i = 1; i <= 6; ++i) {
            SCOPED_TRACE(listed[i].value(TemplateTitleKey).toString().toStdString());
            // Each template gets a prompter and a document of its own, so that a question is
            // reported under the template that caused it.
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
            // The layout's lengths are cut to whole points to be compared with the QSize of the
            // paper's fit.
            EXPECT_EQ(QSize(int(layout.width()), int(layout.height())), LayoutPaperMatch::paperFit(printed).pageSize());
        }

        ScriptedPrompter prompter;
        // The answer is scripted before the template is applied, because the question comes up
        // during apply.
        prompter.answerAlertWithButton(ovString(UseTemplateSize));
        const ScopedPrompter asked(prompter);
        std::unique_ptr<CalendarDocument> document = documentOnPaper(paper);
        const Calendar &calendar = *document->calendar();
        const QVariantMap otherPaper = shippedTemplates().value(QLatin1String(other));
        ASSERT_EQ(TemplateApplication(*document).apply(otherPaper, TemplateTarget::CurrentLayout,
                                                       {calendar.startDate(), calendar.endDate()}),
                  QString());
        // Exactly one question is expected, and its title shows that it was the one about the
        // page's size.
        ASSERT_EQ(prompter.alerts().size(), 1u);
        EXPECT_EQ(prompter.alerts().front().messageText, ovString(MismatchedTemplateSizeTitle));
    }
}

namespace {

// The frames of the current page's elements as shares of the page.
QList<QRectF> sharesOfThePage(const CalendarLayout &layout)
{
    // Dividing by the page's own size makes pages of different sizes comparable: a frame 288
    // points wide on a page of 576 has a width of 0.5. The order of the elements is kept, as the
    // caller pairs them by index.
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
    // Called on a temporary map, asKeyValueRange keeps the map inside the range, so title and
    // entry stay valid throughout the loop.
    for (const auto &[title, entry] : shippedTemplates().asKeyValueRange()) {
        // The starter is first added as a layout of its own, which keeps the page size it was
        // designed with. This is the measure for every paper below.
        std::unique_ptr<CalendarDocument> unfitted = calendarDocument(1);
        ASSERT_EQ(TemplateApplication(*unfitted).apply(entry, TemplateTarget::NewLayout, {}), QString());
        EventLoopTurn::finish();
        const CalendarLayout &designed = *unfitted->currentLayout();
        const QList<QRectF> design = sharesOfThePage(designed);
        const bool landscape = designed.width() > designed.height();
        // Two of the papers are smaller than the starters' own and two are longer, so the design
        // is both shrunk and stretched.
        for (const QPageSize::PageSizeId paper : {QPageSize::A5, QPageSize::A6, QPageSize::Legal, QPageSize::A3}) {
            SCOPED_TRACE((title + u' ' + QPageSize(paper).name()).toStdString());
            ScriptedPrompter prompter;
            // Choosing the calendar's size makes the template adapt to the paper, where choosing
            // the template's size would keep its page as it is.
            prompter.answerAlertWithButton(ovString(UseCalendarSize));
            const ScopedPrompter asked(prompter);
            std::unique_ptr<CalendarDocument> document = documentOnPaper(paper);
            const Calendar &calendar = *document->calendar();
            ASSERT_EQ(TemplateApplication(*document).apply(entry, TemplateTarget::CurrentLayout,
                                                           {calendar.startDate(), calendar.endDate()}),
                      QString());
            EventLoopTurn::finish();
            // The papers here match no starter, so the question must come, and only once.
            EXPECT_EQ(prompter.alerts().size(), 1u);
            CalendarLayout &layout = *document->currentLayout();
            // Only a picture to look at; the checks that follow don't use it.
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
            // The frames are paired by index below, so a lost or added element has to stop the
            // test here.
            ASSERT_EQ(fitted.size(), design.size());
            // The tolerance is a fiftieth of the page, which is 8 points on a length of 400. It
            // leaves room for rounding but not for an element that kept its old size in points.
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
    // Counts the grids examined, because the loop would pass without checking anything if it met
    // no mini calendar.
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
                // The cells of a mini calendar can include days outside its month. Those lack the
                // flag and are not held to the rule.
                if (!(day.flags & CellDrawingFlag::InInterval))
                    continue;
                // The style depends on the kind of day as well as the date, so it is asked for
                // cell by cell and not once for the grid.
                const DisplayStyle &style = *mini->cellDisplayStyle(mini->dayCellKind(day.date), day.date);
                // The result is empty when no number can be placed in the cell. When there is one,
                // an unchanged font shows that it wasn't made smaller to fit.
                const auto number = DisplayStyleDayNumber(style).fittedNumberInDateRect(day.rect);
                ASSERT_TRUE(number) << day.date.descriptionDateOnly().toStdString();
                EXPECT_EQ(number->font, style.textFont()) << day.date.descriptionDateOnly().toStdString();
            }
        }
        // A null image would mean that the exported data can't be read as a picture, so this
        // checks the export too.
        const QImage exported = QImage::fromData(PageExport::tiffRepresentation(layout));
        ASSERT_FALSE(exported.isNull());
        keepRendering(exported.scaledToWidth(exported.width() / 2, Qt::SmoothTransformation),
                      QStringLiteral("Starter %1").arg(title));
    }
    // 18 mini calendars on the pages of each paper make 36.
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
        // Selected by the start of the title, which takes in both orientations on both papers; the
        // count at the end expects those four.
        if (!title.startsWith(QLatin1String("Month Wall Calendar")))
            continue;
        SCOPED_TRACE(title.toStdString());
        ++wallCalendars;
        // Twelve months give March 2008 a page of its own with a month on either side.
        std::unique_ptr<CalendarDocument> document = calendarDocument(12);
        ASSERT_EQ(TemplateApplication(*document).apply(entry, TemplateTarget::NewLayout, {}), QString());
        CalendarLayout &layout = *document->currentLayout();
        // The page is chosen before the event loop turns, so that the mini calendars can follow it
        // to their months before they are read.
        layout.setCurrentPage(layout.pageNumberOfIntervalWithDate(CalendarDate(2008, 3, 1)));
        EventLoopTurn::finish();
        QList<int> months;
        for (DisplayItem *item : layout.displayItemsOnPage(layout.currentPage()))
            if (auto *mini = dynamic_cast<MonthGrid *>(item); mini && mini->gridType() == Grid::MiniCalendarType)
                months.append(mini->gridDate().monthOfYear());
        // Sorted, so the test doesn't depend on which of the two comes first among the page's
        // elements.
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
    // The range is the whole of 2027, which gives the twelve pages counted below. May is its long
    // month: the 1st is a Saturday, so its 31 days take six rows whether weeks begin on Sunday or
    // on Monday.
    ASSERT_EQ(TemplateApplication(*document).apply(shippedTemplates().value(QStringLiteral("Photo Month (A4)")),
                                                   TemplateTarget::CurrentLayout,
                                                   {CalendarDate(2027, 1, 1), CalendarDate(2027, 12, 31)}),
              QString());
    // An event of a single day starts and ends on the same date. The titles are read as UTF-8,
    // since one of them has umlauts and a dash.
    const auto allDay = [](const CalendarDate &day, const char *title) {
        return EventLine{true, day, day, QString::fromUtf8(title), {}, 0};
    };
    // 30 May gets two events, so the long title has to share its short cell with another.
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
    // One sheet for each month, so the layout's page number can be used for the PDF's page below.
    ASSERT_EQ(pdf->numPages(), 12);

    CalendarLayout &layout = *document->currentLayout();
    const QChar ellipsis(0x2026);
    const struct
    {
        CalendarDate day;
        const char *title;
        // Whether the grid records that the day's events didn't fit. The words in printed must
        // then be found in the PDF's cell, including the ellipsis where the title is cut off.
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
        // Drawing the page here comes before the reading of the grid's display record further
        // down.
        const QImage drawn = QImage::fromData(PageExport::tiffRepresentation(layout));
        keepRendering(drawn.scaledToWidth(drawn.width() / 2, Qt::SmoothTransformation),
                      QStringLiteral("PhotoMonthA4 %1").arg(c.day.descriptionDateOnly()));
        // Poppler counts pages from 0, as the layout does, so the same number finds the month in
        // both.
        keepRendering(pdf->page(page)->renderToImage(100, 100),
                      QStringLiteral("PhotoMonthA4 printed %1").arg(c.day.descriptionDateOnly()));
        MonthGrid *grid = nullptr;
        for (DisplayItem *item : layout.displayItemsOnPage(page))
            if (auto *month = dynamic_cast<MonthGrid *>(item))
                grid = month;
        ASSERT_TRUE(grid);
        // Gives the shape of the day's cell, in the page's coordinates, from which both the
        // event's place and the area searched on paper are taken.
        const GridDayShape *cell = grid->dayShapes().dayForDate(c.day);
        ASSERT_TRUE(cell);
        EXPECT_EQ(grid->displayRecord().didDrawingOverflowForDate(c.day), c.overflows);
        // The layout's record places it in its cell (on the page, as the
        // grid stands unturned).
        const auto shown = std::find_if(cell->eventShapes.cbegin(), cell->eventShapes.cend(), [&](const GridEventShape &shape) {
            return shape.event->title() == QString::fromUtf8(c.title);
        });
        // Without this stop, a title that isn't in the cell would leave the iterator at the end,
        // and the next line would read through it.
        ASSERT_NE(shown, cell->eventShapes.cend());
        // A shape may reach past its cell, so only the part inside counts.
        EXPECT_GT(shown->shape.bounds().intersected(cell->rect).height(), 8) << "a line's room at least";
        // On paper, where the page prints: a quarter inch in.
        const QRectF onPaper = cell->rect.translated(18, 18);
        // Only text inside the rectangle is returned, so a word printed in a neighbouring cell
        // can't satisfy the check.
        const QString text = pdf->page(page)->text(onPaper);
        for (const QString &word : c.printed)
            EXPECT_TRUE(text.contains(word)) << text.toStdString() << " lacks " << word.toStdString();
    }
}

namespace {

// A family's week from Monday 4 January 2027: a trip over three days, a
// birthday with a long title, a busy day, all-day and timed events on one
// day, and a day of one short event.
QList<EventLine> familyWeek()
{
    // Both days count, so 5 to 7 is a trip of three days and 4 to 4 an event of one.
    const auto allDay = [](int first, int last, const char *title) {
        return EventLine{true, CalendarDate(2027, 1, first), CalendarDate(2027, 1, last), QString::fromUtf8(title), {}, 0};
    };
    // Each timed event lasts 3600 seconds: the one at hour 8 runs from 8:00 to 9:00.
    const auto at = [](int day, int hour, const char *title) {
        const CalendarDate start(2027, 1, day, hour, 0);
        return EventLine{false, start, start.dateByAddingSeconds(3600), QString::fromUtf8(title), {}, 0};
    };
    return {allDay(5, 7, "School trip to the Lake District"),
            allDay(4, 4, "Mia's birthday party at the climbing centre with the whole class"),
            at(8, 8, "Dentist"), at(8, 10, "Team meeting"), at(8, 12, "Lunch with Sam"), at(8, 15, "Piano lesson"),
            at(8, 18, "Yoga"), at(8, 20, "Film night"),
            allDay(9, 9, "Car service"), at(9, 9, "Parkrun"), at(9, 13, "Farmers' market"),
            allDay(10, 10, "Yoga")};
}

// Every name the locale gives the day (0 Sunday ... 6).
QStringList localeDayNames(int dayOfWeek)
{
    // A default-constructed QLocale is the program's current default, so the names follow the
    // locale the calling test has set.
    const QLocale locale;
    // Qt numbers the days from Monday as 1 to Sunday as 7, so only Sunday has to be changed.
    const int day = dayOfWeek == 0 ? 7 : dayOfWeek;
    QStringList names;
    // Each format adds two names, longest format first: places 0 and 1 are long, 2 and 3 short, 4
    // and 5 narrow. The header test halves a name's place to learn its form, so this order
    // matters.
    for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat})
        names << locale.standaloneDayName(day, format) << locale.dayName(day, format);
    return names;
}

// Keeps the order of the page's elements, so that the grids of two documents made from one starter
// can be paired by index.
QList<CellGrid *> gridsOnPage(const CalendarLayout &layout, int page)
{
    QList<CellGrid *> grids;
    for (DisplayItem *item : layout.displayItemsOnPage(page))
        if (auto *grid = dynamic_cast<CellGrid *>(item))
            grids.append(grid);
    return grids;
}

// The current page drawn as it prints, at two pixels a point.
QImage printedPage(CalendarLayout &layout)
{
    // pixelsApartIn converts points to pixels with the same factor, so the two must change
    // together.
    constexpr qreal Scale = 2;
    QImage page((QSizeF(layout.width(), layout.height()) * Scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    setPageResolution(page);
    // A new QImage holds undefined pixels until it is filled. Without white beneath both pages,
    // leftovers could count as differences between them.
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(Scale, Scale);
    drawLayoutPage(layout, painter, QRectF(0, 0, layout.width(), layout.height()), ElementDrawingCache::Output::Vector);
    return page;
}

// Pixels of `area` (points) that two pictures of a page at two pixels a
// point draw apart.
int pixelsApartIn(const QImage &one, const QImage &other, const QRectF &area)
{
    // The area is widened to whole pixels, so those it covers only in part are compared too. It is
    // clipped to the first picture alone, so both must have the same size.
    const QRect pixels = QRectF(area.topLeft() * 2, area.size() * 2).toAlignedRect().intersected(one.rect());
    int apart = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            // Adds one when the colour channel that differs most does so by more than 24. A grey
            // of 200 against 220 is let pass as a faint difference, 200 against 230 counts.
            apart += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))})
                > 24;
        }
    return apart;
}

// A starter taken by a new calendar on A5 paper in `locale`, over the week
// of familyWeek, with its events or without.
std::unique_ptr<CalendarDocument> starterOnA5(const QVariantMap &entry, bool withEvents)
{
    // The scripted answer holds only inside this function; the document that is returned is used
    // without this prompter.
    ScriptedPrompter prompter;
    prompter.answerAlertWithButton(ovString(UseCalendarSize));
    const ScopedPrompter asked(prompter);
    std::unique_ptr<CalendarDocument> document = documentOnPaper(QPageSize::A5);
    const QString refused = TemplateApplication(*document).apply(entry, TemplateTarget::CurrentLayout,
                                                                 {CalendarDate(2027, 1, 4), CalendarDate(2027, 1, 10)});
    // The ASSERT macros return without a value and can't be used in a function that returns one,
    // so a refusal is only recorded here.
    EXPECT_EQ(refused, QString());
    // The events are added once the starter is in place, so both kinds of document come from the
    // same steps up to this point.
    if (withEvents)
        ToolDocuments::addEventLines(*document, familyWeek());
    EventLoopTurn::finish();
    return document;
}

} // namespace

// The starters a new calendar on A5 paper takes, printed with a week of a
// family's events, in English and in German: each grid's header shows the
// locale's names for its days whole, the shorter forms where the long ones do
// not fit, the same form in every column; and no event is drawn on a day's
// number.
TEST(StarterTemplates, OnA5EveryHeaderShowsWholeDayNamesAndNoEventRunsOverADayNumber)
{
    QTemporaryDir folder;
    // These two counts show at the end that the checks inside the nested conditions really ran.
    int headers = 0;
    int numbersWithEvents = 0;
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        const ScopedDefaultLocale language(locale);
        // Declared after the locale, so at the end of each round this is destroyed first and the
        // locale last.
        const ScopedUserSetting names(OVWeekDayNames);
        // The day names are made with the new default locale in place. Names stored under the
        // previous one would not match those that localeDayNames gives.
        UserSettings::standard().setObject(InitDefaultWeekDayNames(), OVWeekDayNames);
        for (const auto &[title, entry] : shippedTemplates().asKeyValueRange()) {
            // Takes the starters designed for A4 in both forms of title, "(A4)" and ", A4)", and
            // passes over those for Letter.
            if (!title.endsWith(QLatin1String("(A4)")) && !title.endsWith(QLatin1String(", A4)")))
                continue;
            // The locale is part of the name, so the German files don't replace the English ones.
            const QString name = QStringLiteral("%1 %2").arg(locale.name(), title);
            SCOPED_TRACE(name.toStdString());
            // Two documents from the same starter that differ only in their events, so a
            // difference between their drawn pages comes from an event.
            std::unique_ptr<CalendarDocument> document = starterOnA5(entry, true);
            std::unique_ptr<CalendarDocument> bare = starterOnA5(entry, false);
            CalendarLayout &layout = *document->currentLayout();
            CalendarLayout &bareLayout = *bare->currentLayout();
            const QString pdfPath = folder.filePath(name + QStringLiteral(".pdf"));
            PdfPrintJob job(pdfPath);
            ASSERT_TRUE(job.print(*document));
            ASSERT_TRUE(job.finish());
            const std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(pdfPath));
            ASSERT_TRUE(pdf);
            // One sheet for each page of the layout, which lets a single index serve the PDF and
            // both layouts.
            ASSERT_EQ(pdf->numPages(), layout.layoutPageCount());
            // Where the printer starts the page on the sheet.
            const QMarginsF margins = layout.effectivePrintInfo().printerMargins();
            // The grid's rectangles count from the corner of the layout's page, Poppler's from the
            // corner of the sheet. Moving them by the margins brings the two together.
            const QPointF onSheet(margins.left(), margins.top());
            for (int page = 0; page < pdf->numPages(); ++page) {
                // Both layouts are put on the same page before the event loop turns and before
                // anything is drawn or measured.
                layout.setCurrentPage(page);
                bareLayout.setCurrentPage(page);
                EventLoopTurn::finish();
                keepRendering(pdf->page(page)->renderToImage(100, 100), QStringLiteral("StarterOnA5 %1 page %2").arg(name).arg(page + 1));
                const QImage drawn = printedPage(layout);
                const QImage drawnBare = printedPage(bareLayout);
                const QList<CellGrid *> bareGrids = gridsOnPage(bareLayout, page);
                const QList<CellGrid *> grids = gridsOnPage(layout, page);
                // The grids are paired by index from here on, so their number must agree.
                ASSERT_EQ(grids.size(), bareGrids.size());
                for (qsizetype index = 0; index < grids.size(); ++index) {
                    CellGrid &grid = *grids.at(index);
                    if (grid.showDayNames()) {
                        const QList<QRectF> cells = grid.monthGridDayNameRects();
                        QSet<int> lengths;
                        for (int column = 0; column < cells.size(); ++column) {
                            ++headers;
                            // The text is read from this column's cell alone. The comparison below
                            // is with whole names, so a name that is cut off or runs out of its
                            // cell fails.
                            const QString shown =
                                pdf->page(page)->text(cells.at(column).translated(onSheet)).trimmed();
                            const int dayOfWeek = grid.weekDayOfColumn(column)->dayOfWeek();
                            EXPECT_TRUE(localeDayNames(dayOfWeek).contains(shown))
                                << "\"" << shown.toStdString() << "\" for day " << dayOfWeek;
                            // Turns the name into its form: English "Mon" is first found at place
                            // 2, which gives 1 for short. A name that isn't found gives 0, but the
                            // check above has then failed already.
                            lengths.insert(localeDayNames(dayOfWeek).indexOf(shown) / 2);
                        }
                        // A set keeps each form once, so a header that mixes "Monday" with "Tue"
                        // would hold two.
                        EXPECT_EQ(lengths.size(), 1) << "one form across the header";
                    }
                    // Each day number's room holds what it holds without events.
                    for (const GridDayShape &day : grid.dayShapes().days()) {
                        // Without obstacles the day has no area kept free for a number, so there
                        // is nothing to compare.
                        if (day.obstacles.isEmpty())
                            continue;
                        // Days without events are compared as well, but only those with events are
                        // counted, as only they can show that an event stays clear of the number.
                        numbersWithEvents += day.eventShapes.isEmpty() ? 0 : 1;
                        // Not a single pixel may differ beyond pixelsApartIn's threshold anywhere
                        // in the bounds of the number's area.
                        EXPECT_EQ(pixelsApartIn(drawn, drawnBare, day.obstacles.bounds()), 0)
                            << "an event on the number of " << day.date.descriptionDateOnly().toStdString();
                    }
                }
            }
        }
    }
    std::cout << headers << " header names whole, " << numbersWithEvents << " day numbers of days with events clear\n";
    // Lower limits rather than exact counts: they fail if the headers or the days with events were
    // passed over, and leave the starters free to change a little.
    EXPECT_GT(headers, 100);
    EXPECT_GT(numbersWithEvents, 20);
}
