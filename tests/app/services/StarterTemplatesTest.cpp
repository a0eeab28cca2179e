#include "app/PdfPrintJob.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/templates/TemplateApplication.h"
#include "document/templates/TemplateConstants.h"
#include "document/printing/PageExport.h"
#include "document/templates/TemplateLibrary.h"
#include "elements/items/DisplayItem.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/MonthGrid.h"
#include "model/DisplayStyle.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/CalendarDocumentFixture.h"
#include "support/RenderOutput.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

// The templates the program ships, as the build made them.
TEST(StarterTemplates, EachOpensAppliesAndPrintsWithoutAQuestion)
{
    TemplateLibrary library({{QStringLiteral(ORVANE_STARTER_TEMPLATES), SystemCategory}});
    library.loadTemplatesAndCategories();
    QMap<QString, QVariantMap> shipped;
    for (const QVariantMap &entry : library.templates())
        if (!entry.contains(BlankTemplateKey))
            shipped.insert(entry.value(TemplateTitleKey).toString(), entry);
    const struct
    {
        const char *title;
        int interval;
        QSizeF page;
        int elements;
    } expected[] = {
        {"Month Wall Calendar (Landscape)", 0, {792, 612}, 3},
        {"Month Wall Calendar (Portrait)", 0, {612, 792}, 4},
        {"Photo Month", 0, {612, 792}, 2},
        {"Week Planner", 1, {792, 612}, 4},
        {"Day Page", 2, {612, 792}, 2},
        {"Year of Mini Calendars", 0, {792, 612}, 12},
    };
    ASSERT_EQ(shipped.size(), std::size(expected)) << shipped.keys().join(u", ").toStdString();

    ScriptedPrompter prompter;
    const ScopedPrompter noQuestions(prompter);
    QTemporaryDir folder;
    for (const auto &want : expected) {
        SCOPED_TRACE(want.title);
        const auto checkLayout = [&want](CalendarDocument &document) {
            const CalendarLayout &layout = *document.currentLayout();
            EXPECT_EQ(layout.layoutInterval(), want.interval);
            EXPECT_EQ(QSizeF(layout.width(), layout.height()), want.page);
            const QList<DisplayItem *> items = layout.displayItemsOnPage(layout.currentPage());
            EXPECT_EQ(items.size(), want.elements);
            for (const DisplayItem *item : items)
                EXPECT_TRUE(QRectF(0, 0, layout.width(), layout.height())
                                .contains(QRectF(item->x(), item->y(), item->width(), item->height())))
                    << "on the page";
        };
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
        checkLayout(*document);
        const QString pdf = folder.filePath(QStringLiteral("%1.pdf").arg(want.title));
        PdfPrintJob job(pdf);
        EXPECT_TRUE(job.print(*document));
        EXPECT_TRUE(job.finish());
        const std::unique_ptr<Poppler::Document> printed(Poppler::Document::load(pdf));
        ASSERT_TRUE(printed);
        EXPECT_GT(printed->numPages(), 0);
        EXPECT_LE(printed->numPages(), 14) << "seven days, a page over two sheets at most";
    }
    EXPECT_TRUE(prompter.alerts().empty());
}

// Every mini calendar of a shipped page shows each day of its month in its
// numbers' own font, whole in its cell; the pages as Export As draws them
// are kept for a person to look at.
TEST(StarterTemplates, MiniCalendarsShowTheirNumbersInTheirOwnFont)
{
    TemplateLibrary library({{QStringLiteral(ORVANE_STARTER_TEMPLATES), SystemCategory}});
    library.loadTemplatesAndCategories();
    ScriptedPrompter prompter;
    const ScopedPrompter noQuestions(prompter);
    int miniCalendars = 0;
    for (const QVariantMap &entry : library.templates()) {
        if (entry.contains(BlankTemplateKey))
            continue;
        const QString title = entry.value(TemplateTitleKey).toString();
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
    EXPECT_EQ(miniCalendars, 2 + 2 + 2 + 12);
}
