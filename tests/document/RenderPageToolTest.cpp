/*
 * Runs the page-drawing tool as a separate process and checks what it leaves behind: its exit
 * code, the text it prints, the pictures, the PDF and the saved document. A test writes its events
 * into a temporary folder, passes that path to the tool along with the other arguments, and
 * compares the results with dates and titles worked out by hand. The parser for event lines is
 * also called directly, without the tool, to check its fields and fault messages. RENDER_PAGE_PATH
 * has to be defined by the build as a string literal, and the tool must be built before these
 * tests run.
 */
#include "EventLines.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <poppler-qt6.h>

namespace {

// What a finished run leaves for a test to check. Both streams are kept apart, because the dump is
// compared line by line while messages about bad input are looked for in the error text.
struct ToolRun
{
    int exitCode;
    QString out;
    QString err;
};

// Starts the tool directly, with no shell between, so paths with spaces and quotes in arguments
// arrive unchanged. The output is read after the process has ended, when both streams are
// complete.
ToolRun renderPage(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(RENDER_PAGE_PATH), arguments);
    // Also false when the tool cannot be started at all. EXPECT is used because ASSERT needs a
    // function returning void; the failure is recorded here, so the test fails even if the exit
    // code that follows looks like success.
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// Returns the path rather than the open file: the QFile is flushed and closed when this function
// returns, so the tool started next reads the whole text. The folder must outlive every use of the
// path, since QTemporaryDir deletes its contents when destroyed.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// A single day, a bar over a week break, timed events in one day and a
// weekly series, in March and April 2008.
const QByteArray Events = "# March\n"
                          "20080307\t20080311\tTrip to Lyon\n"
                          "20080312\t\tDentist\n"
                          "200803121400\t200803121500\tBeta meeting\n"
                          "200803120900\t\tZulu breakfast\n"
                          "20080303\t\tWeekly sync\tRRULE:FREQ=WEEKLY;COUNT=6\n"
                          "\n"
                          "20080415\t\tTaxes\n";

} // namespace

TEST(RenderPageTool, DrawsEachMonthAndTellsWhatEachDayShows)
{
    QTemporaryDir folder;
    const QString events = writeFile(folder, QStringLiteral("events.tsv"), Events);
    // Kept beside the test binary for a person to look at.
    const QString pictures = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("renders/render_page"));
    const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
    // One run produces the pictures, the PDF and the dump together, so the checks below all speak
    // of the same pages.
    const ToolRun run = renderPage({QStringLiteral("--events"), events, QStringLiteral("--from"), QStringLiteral("2008-03"),
                                QStringLiteral("--months"), QStringLiteral("2"), QStringLiteral("--png"), pictures,
                                QStringLiteral("--pdf"), pdf, QStringLiteral("--dump")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Trimming removes the newline at the end of the output, which would otherwise give an empty
    // last entry.
    const QStringList lines = run.out.trimmed().split(u'\n');
    // Everything before April's heading is March's page. Were that heading missing, indexOf would
    // give -1 and mid would return all the lines, so the comparison of days below would fail.
    const QStringList march = lines.mid(0, lines.indexOf(QStringLiteral("page 2008-04")));
    EXPECT_EQ(march.value(0), QStringLiteral("page 2008-03"));
    EXPECT_EQ(march.value(1), QStringLiteral("20080224 20080225 20080226 20080227 20080228 20080229 20080301"));
    EXPECT_EQ(march.value(6), QStringLiteral("20080330 20080331 20080401 20080402 20080403 20080404 20080405"));
    const QStringList days = march.mid(7);
    // Days without events have no line. On the 12th the all-day Dentist comes first, then Zulu
    // breakfast at 9:00 and Beta meeting at 14:00, although Beta comes first both in the file and
    // in the alphabet: the order follows the time. The weekly series gives 3, 10, 17, 24 and 31
    // March, five of its six dates.
    EXPECT_EQ(days, (QStringList{QStringLiteral("20080303\tWeekly sync"), QStringLiteral("20080307\tTrip to Lyon"),
                                 QStringLiteral("20080308\tTrip to Lyon"), QStringLiteral("20080309\tTrip to Lyon"),
                                 QStringLiteral("20080310\tTrip to Lyon\tWeekly sync"),
                                 QStringLiteral("20080311\tTrip to Lyon"),
                                 QStringLiteral("20080312\tDentist\tZulu breakfast\tBeta meeting"),
                                 QStringLiteral("20080317\tWeekly sync"), QStringLiteral("20080324\tWeekly sync"),
                                 QStringLiteral("20080331\tWeekly sync")}))
        << run.out.toStdString();
    // April's page: the series' last week, and the days around the month empty.
    EXPECT_TRUE(lines.contains(QStringLiteral("20080407\tWeekly sync")));
    EXPECT_TRUE(lines.contains(QStringLiteral("20080415\tTaxes")));
    // April 2008 starts on a Tuesday, so its first row also holds 31 March. Counting over both
    // pages shows that the date's events are listed under March and not a second time under April.
    EXPECT_EQ(lines.count(QStringLiteral("20080331\tWeekly sync")), 1) << "not on April's page, outside its month";

    // A picture of each month at 100 %, with its events in the new events' blue.
    const QImage first(QDir(pictures).filePath(QStringLiteral("page-01.png")));
    // The size has to be right before pixels are compared: the loops below read coordinates up to
    // 792 by 612, and a picture that failed to load has no pixels.
    ASSERT_EQ(first.size(), QSize(792, 612));
    EXPECT_TRUE(QFile::exists(QDir(pictures).filePath(QStringLiteral("page-02.png"))));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 2);
    // At 72 dots per inch one pixel is one point, so the same x and y mean the same place in the
    // PDF and in the picture.
    const QImage printed = document->page(0)->renderToImage(72, 72);
    ASSERT_EQ(printed.size(), QSize(792, 612));
    int bluish = 0;
    int matching = 0;
    for (int y = 0; y < 612; y += 3)
        for (int x = 0; x < 792; x += 3) {
            // Every third pixel each way is enough to meet the bars. The picture must be clearly
            // blue, by more than 100 over red; the PDF needs a margin of 60, which leaves room for
            // two renderers blending edges differently.
            const QColor seen = first.pixelColor(x, y);
            if (seen.blue() > seen.red() + 100) {
                ++bluish;
                const QColor inPdf = printed.pixelColor(x, y);
                matching += inPdf.blue() > inPdf.red() + 60;
            }
        }
    EXPECT_GT(bluish, 100) << "the event bars";
    // Whole-number arithmetic: with 101 blue samples the bound is 808 / 10 = 80, so at least 81
    // must be blue in the PDF too.
    EXPECT_GT(matching, bluish * 8 / 10) << "the PDF draws them where the picture does";
}

TEST(RenderPageTool, DrawsWeekAndDayPagesFromTheFirstDayShown)
{
    QTemporaryDir folder;
    const QString events = writeFile(folder, QStringLiteral("events.tsv"), Events);
    // A folder of its own, because the pictures of the month test have the same file names.
    const QString pictures = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("renders/render_page_week"));
    // Weeks from a Wednesday start on Wednesdays.
    const ToolRun weeks = renderPage({QStringLiteral("--events"), events, QStringLiteral("--grid"), QStringLiteral("week"),
                                      QStringLiteral("--from"), QStringLiteral("2008-03-05"), QStringLiteral("--pages"),
                                      QStringLiteral("2"), QStringLiteral("--png"), pictures, QStringLiteral("--dump")});
    ASSERT_EQ(weeks.exitCode, 0) << weeks.err.toStdString();
    // The whole output is compared, so an extra line would fail as well. A week page has a single
    // row of dates; the trip ends on the 11th, the last day of the first page, and the next page
    // starts on the 12th.
    EXPECT_EQ(weeks.out.trimmed().split(u'\n'),
              (QStringList{QStringLiteral("page 2008-03-05"),
                           QStringLiteral("20080305 20080306 20080307 20080308 20080309 20080310 20080311"),
                           QStringLiteral("20080307\tTrip to Lyon"), QStringLiteral("20080308\tTrip to Lyon"),
                           QStringLiteral("20080309\tTrip to Lyon"), QStringLiteral("20080310\tTrip to Lyon\tWeekly sync"),
                           QStringLiteral("20080311\tTrip to Lyon"), QStringLiteral("page 2008-03-12"),
                           QStringLiteral("20080312 20080313 20080314 20080315 20080316 20080317 20080318"),
                           QStringLiteral("20080312\tDentist\tZulu breakfast\tBeta meeting"),
                           QStringLiteral("20080317\tWeekly sync")}))
        << weeks.out.toStdString();
    EXPECT_EQ(QImage(QDir(pictures).filePath(QStringLiteral("page-02.png"))).size(), QSize(792, 612));

    const ToolRun days = renderPage({QStringLiteral("--events"), events, QStringLiteral("--grid"), QStringLiteral("day"),
                                     QStringLiteral("--from"), QStringLiteral("2008-03-12"), QStringLiteral("--pages"),
                                     QStringLiteral("2"), QStringLiteral("--dump")});
    ASSERT_EQ(days.exitCode, 0) << days.err.toStdString();
    // The 13th has no events, so its page is just the heading and its date.
    EXPECT_EQ(days.out.trimmed().split(u'\n'),
              (QStringList{QStringLiteral("page 2008-03-12"), QStringLiteral("20080312"),
                           QStringLiteral("20080312\tDentist\tZulu breakfast\tBeta meeting"),
                           QStringLiteral("page 2008-03-13"), QStringLiteral("20080313")}))
        << days.out.toStdString();
}

TEST(RenderPageTool, BadInputNamesTheLineOrArgumentAndDrawsNothing)
{
    QTemporaryDir folder;
    const QString good = writeFile(folder, QStringLiteral("good.tsv"), "20080301\t\tFine\n");
    const QString bad = writeFile(folder, QStringLiteral("bad.tsv"), "20080301\t\tFine\n\n2008030\t\tShort day\n");
    // Arguments with one thing wrong in them, and the words the error text must contain for the
    // user to find it.
    struct Case
    {
        QStringList arguments;
        const char *named;
    } cases[] = {
        {{QStringLiteral("--events"), bad, QStringLiteral("--from"), QStringLiteral("2008-03"), QStringLiteral("--months"),
          QStringLiteral("1")},
         "line 3"},
        {{QStringLiteral("--events"), good, QStringLiteral("--from"), QStringLiteral("2008-13"),
          QStringLiteral("--months"), QStringLiteral("1")},
         "--from \"2008-13\""},
        {{QStringLiteral("--events"), good, QStringLiteral("--from"), QStringLiteral("2008-03"),
          QStringLiteral("--months"), QStringLiteral("1"), QStringLiteral("--size"), QStringLiteral("40x400")},
         "--size \"40x400\""},
        {{QStringLiteral("--events"), good, QStringLiteral("--from"), QStringLiteral("2008-03"),
          QStringLiteral("--months"), QStringLiteral("1"), QStringLiteral("--colour"), QStringLiteral("red")},
         "\"--colour\""},
        {{QStringLiteral("--events"), good, QStringLiteral("--grid"), QStringLiteral("year"), QStringLiteral("--from"),
          QStringLiteral("2008-03"), QStringLiteral("--pages"), QStringLiteral("1")},
         "--grid \"year\""},
        // Week and day grids start from a day, counted in pages.
        {{QStringLiteral("--events"), good, QStringLiteral("--grid"), QStringLiteral("week"), QStringLiteral("--from"),
          QStringLiteral("2008-03"), QStringLiteral("--pages"), QStringLiteral("1")},
         "--from \"2008-03\" is not a day"},
        {{QStringLiteral("--events"), good, QStringLiteral("--grid"), QStringLiteral("day"), QStringLiteral("--from"),
          QStringLiteral("2008-02-30"), QStringLiteral("--pages"), QStringLiteral("1")},
         "--from \"2008-02-30\""},
        {{QStringLiteral("--events"), good, QStringLiteral("--grid"), QStringLiteral("week"), QStringLiteral("--from"),
          QStringLiteral("2008-03-05"), QStringLiteral("--months"), QStringLiteral("1")},
         "--months is for month grids"},
        {{QStringLiteral("--events"), good, QStringLiteral("--grid"), QStringLiteral("day"), QStringLiteral("--from"),
          QStringLiteral("2008-03-05"), QStringLiteral("--pages"), QStringLiteral("0")},
         "--pages \"0\""},
        // A week from Wednesday cannot start on Monday.
        {{QStringLiteral("--events"), good, QStringLiteral("--grid"), QStringLiteral("week"), QStringLiteral("--from"),
          QStringLiteral("2008-03-05"), QStringLiteral("--pages"), QStringLiteral("1"), QStringLiteral("--week-start"),
          QStringLiteral("1")},
         "--week-start 1"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.named);
        // The cases share this folder and it is not emptied between them: a picture drawn by one
        // case would also fail the check in those after it.
        const QString pictures = folder.filePath(QStringLiteral("pictures"));
        // Pictures are asked for in every case, so their absence shows that the tool stopped
        // before drawing and not that nothing was requested.
        const ToolRun run = renderPage(test.arguments + QStringList{QStringLiteral("--png"), pictures});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QLatin1String(test.named))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(pictures).filePath(QStringLiteral("page-01.png"))));
    }
}

TEST(EventLines, ReadsEachFormAndRefusesWhatItCannotRead)
{
    // Three forms: a range of whole days, a start with a time but no end, on a line ending in CR
    // LF, and an event with an empty title and a rule.
    const auto parsed = parseEventLines(QStringLiteral("20080301\t20080303\tAway\n"
                                                       "200803050930\t\tCall\r\n"
                                                       "20080310\t\t\tRRULE:FREQ=DAILY;COUNT=2\n"));
    // The result holds either the events or a fault message. Asking first matters, because
    // std::get throws when the other one is held.
    ASSERT_TRUE(std::holds_alternative<QList<EventLine>>(parsed));
    const QList<EventLine> &events = std::get<QList<EventLine>>(parsed);
    ASSERT_EQ(events.size(), 3);
    EXPECT_TRUE(events[0].allDay);
    EXPECT_EQ(events[0].end, CalendarDate(2008, 3, 3));
    EXPECT_FALSE(events[1].allDay);
    EXPECT_EQ(events[1].start, CalendarDate(2008, 3, 5, 9, 30));
    EXPECT_EQ(events[1].end, events[1].start) << "no end: the same as the start";
    // The carriage return before the newline is not part of the title.
    EXPECT_EQ(events[1].title, QStringLiteral("Call"));
    EXPECT_TRUE(events[2].title.isEmpty());
    EXPECT_EQ(events[2].rule, QStringLiteral("RRULE:FREQ=DAILY;COUNT=2"));

    struct Case
    {
        const char *line;
        const char *fault;
    } faults[] = {
        {"20080301\tOnly two", "expected 3 or 4"},
        {"20080230\t\tNo such day", "the start \"20080230\""},
        {"200803012460\t\tNo such hour", "the start"},
        {"20080301\t200803020900\tMixed", "not a day"},
        {"20080305\t20080301\tBackwards", "comes before"},
        {"20080301\t\tBad rule\tFREQ=DAILY", "not an RRULE"},
    };
    for (const Case &test : faults) {
        SCOPED_TRACE(test.line);
        const auto result = parseEventLines(QStringLiteral("# first\n") + QLatin1String(test.line));
        ASSERT_TRUE(std::holds_alternative<QString>(result));
        const QString &fault = std::get<QString>(result);
        EXPECT_TRUE(fault.startsWith(QStringLiteral("line 2: "))) << fault.toStdString();
        EXPECT_TRUE(fault.contains(QLatin1String(test.fault))) << fault.toStdString();
    }
}

TEST(RenderPageTool, SavesTheDocumentAsAPackageThatOpensOnItsFirstPage)
{
    QTemporaryDir folder;
    const QString events = writeFile(folder, QStringLiteral("events.tsv"), Events);
    const QString package = folder.filePath(QStringLiteral("Sample.orvane"));
    const ToolRun run = renderPage({QStringLiteral("--events"), events, QStringLiteral("--from"), QStringLiteral("2008-03"),
                                    QStringLiteral("--months"), QStringLiteral("2"), QStringLiteral("--save"), package});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The document is opened inside the test program, so the scripted prompter is set up before
    // opening. It is declared before the object that refers to it and so is destroyed after it.
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult opened = DocumentLifecycle::open(package);
    ASSERT_TRUE(opened.document);
    // A set, as the order of the stored events does not matter here. The weekly series adds one
    // title, however many dates it covers.
    QSet<QString> titles;
    for (ManagedObject *event : opened.document->calendar()->allEvents())
        titles.insert(dynamic_cast<Event *>(event)->title());
    EXPECT_EQ(titles, (QSet<QString>{QStringLiteral("Trip to Lyon"), QStringLiteral("Dentist"),
                                     QStringLiteral("Beta meeting"), QStringLiteral("Zulu breakfast"),
                                     QStringLiteral("Weekly sync"), QStringLiteral("Taxes")}));
    const CalendarLayout *layout = opened.document->currentLayout();
    EXPECT_EQ(layout->currentPage(), 0);
    // March has several events, yet the page holds one item: events are not counted as display
    // items of their own.
    EXPECT_EQ(layout->displayItemsOnPage(0).size(), 1) << "the month grid";
}
