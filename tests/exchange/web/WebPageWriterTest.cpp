/*
 * Runs real exports into a temporary site folder and checks what lands there: which files, how
 * they are named and linked, and what their HTML holds. A test builds settings, exports with them,
 * then compares the exporter's list of created files with the disk and scans the pages for tags
 * and attributes. One layout and one folder serve all exports of a test, so a case that must not
 * see earlier files clears the folder first. The list of created files describes the latest
 * export, while the disk may still hold files of previous ones. Only the scale factor is checked
 * on the writer alone.
 */
#include "WebExportFixture.h"

#include "exchange/web/PictureShrinker.h"
#include "elements/html/HtmlText.h"
#include "elements/html/WebPictureWriter.h"
#include "exchange/web/WebExportFolder.h"
#include "exchange/web/WebPageWriter.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/QStringPrinting.h"

#include <QFileInfo>
#include <QUrl>

namespace {

using Outcome = WebExportController::Outcome;

class WebPageWriterTest : public WebExportFixture
{
protected:
    // Every link and picture of the page reaches a file the export wrote,
    // the page reads cleanly, and it says it is UTF-8 HTML5.
    void expectSoundPage(const QString &name)
    {
        // Names the page in any failure below, since one test calls this for many pages.
        SCOPED_TRACE(name.toStdString());
        const QString html = page(name);
        EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
        EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        const HtmlScan scan = scanPage(name);
        EXPECT_EQ(scan.faults, QStringList());
        const QStringList created = exporter().createdFilesArray();
        // Links and pictures are joined into one list because the same rule holds for both: a
        // relative address must lead to a created file.
        for (const QString &link : attributeValues(scan, QStringLiteral("a"), QStringLiteral("href"))
                 + attributeValues(scan, QStringLiteral("img"), QStringLiteral("src"))) {
            const QUrl url(link);
            // An address with a scheme, such as the https custom link, leads out of the site and
            // has no file to look for.
            if (!url.scheme().isEmpty())
                continue;
            // QUrl::path() undoes percent-encoding, so an address like "my%20%231_200801.html" is
            // looked up as the file name "my #1_200801.html".
            EXPECT_TRUE(created.contains(url.path())) << link.toStdString();
            EXPECT_TRUE(QFileInfo::exists(site(url.path()))) << link.toStdString();
        }
    }
};

} // namespace

TEST_F(WebPageWriterTest, EveryRenderingAndRangeWritesExactlyItsFilesInsideTheFolder)
{
    addNote(QStringLiteral("A note"));
    const struct
    {
        int render;
        int style;
        // How many calendar pages the case exports, not how many HTML files it makes; a multi-page
        // export adds an index to them.
        int pages;
    } cases[] = {
        {WebExportSettings::ElementsAsPictures, WebExportSettings::CurrentPage, 1},
        {WebExportSettings::ElementsAsPictures, WebExportSettings::AllPages, 12},
        {WebExportSettings::ElementsAsHtml, WebExportSettings::PageRange, 3},
        {WebExportSettings::ElementsAsHtml, WebExportSettings::CurrentPage, 1},
        {WebExportSettings::MonthTable, WebExportSettings::AllPages, 12},
        {WebExportSettings::MonthTable, WebExportSettings::CurrentPage, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "render " << c.render << " style " << c.style);
        // Without this, pages of the previous case would stay on disk and the comparison with the
        // created files would fail.
        QDir(site()).removeRecursively();
        // Pages 2 to 4 are three pages and matter to the PageRange case; the other two styles set
        // their own range.
        WebExportSettings settings = settingsFor(c.style, 2, 4);
        settings.setRenderGraphically(c.render);
        ASSERT_EQ(exportWith(settings), Outcome::Finished);
        EXPECT_EQ(filesOnDisk(), createdSorted());
        // The pictures' folder is there only for pictures written into it.
        EXPECT_EQ(QFileInfo(site(QStringLiteral("index_images"))).isDir(),
                  !createdSorted().filter(QRegularExpression(QStringLiteral("^index_images/"))).isEmpty());
        // The folder above the site must hold just what was there before, which shows that no file
        // was written beside the site.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("sentinel.txt"), QStringLiteral("site")}));
        EXPECT_EQ(readFile(path(QStringLiteral("sentinel.txt"))), "untouched");
        const QStringList pages = createdSorted().filter(QRegularExpression(QStringLiteral("^index_\\d+\\.html$")));
        // One page exported as the current page becomes index.html itself, so no numbered page is
        // expected; 12 pages give 12 numbered files next to the index.
        EXPECT_EQ(pages.size(), c.pages == 1 ? 0 : c.pages);
        expectSoundPage(QStringLiteral("index.html"));
        for (const QString &name : pages)
            expectSoundPage(name);
    }
}

TEST_F(WebPageWriterTest, PagesAreNamedAndLinkedInOrder)
{
    ASSERT_EQ(exportWith(settingsFor(WebExportSettings::PageRange, 0, 2)), Outcome::Finished);
    const QStringList pages{QStringLiteral("index_200801.html"), QStringLiteral("index_200802.html"),
                            QStringLiteral("index_200803.html")};
    const QString images = QStringLiteral("index_images/");
    EXPECT_TRUE(createdSorted().contains(images + QStringLiteral("webLeft.jpg")));
    EXPECT_TRUE(createdSorted().contains(images + QStringLiteral("webRight.jpg")));
    struct Navigation
    {
        QStringList links;
    };
    // The first and last page have one neighbour and so one link; the middle page has two, the
    // previous before the next.
    const Navigation expected[] = {
        {{pages[1]}},
        {{pages[0], pages[2]}},
        {{pages[1]}},
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const HtmlScan scan = scanPage((pages[k]));
        // Collects addresses in page order from anchors of the class alone. A step that leads
        // nowhere is a span without an address and is left out.
        QStringList steps;
        for (const HtmlScan::Tag &tag : scan.tags) {
            if (tag.name == QLatin1String("a") && tag.attributes.value(QStringLiteral("class")) == QLatin1String("nav-step"))
                steps << tag.attributes.value(QStringLiteral("href"));
        }
        // Above the page and again below it.
        EXPECT_EQ(steps, expected[k].links + expected[k].links);
    }
    // The index lists every page; its script knows each month.
    const QString index = page(QStringLiteral("index.html"));
    const HtmlScan scan = scanHtml(index);
    // Only the first three links are compared, so others may follow the list of pages.
    EXPECT_EQ(attributeValues(scan, QStringLiteral("a"), QStringLiteral("href")).mid(0, 3), pages);
    // The script counts months from zero as JavaScript dates do, so February is month 1 here
    // although its file name says 02.
    EXPECT_TRUE(index.contains(QStringLiteral("monthPages.push({ year: 2008, month: 1, page: \"index_200802.html\" });")));
    EXPECT_TRUE(index.contains(QStringLiteral("defaultPage = \"index_200801.html\";")));

    // An index whose name holds "#" or a space: the script goes to the pages
    // by the same addresses as the links.
    ASSERT_EQ(exportWith(settingsFor(WebExportSettings::PageRange, 0, 1), QStringLiteral("my #1.html")), Outcome::Finished);
    const QString odd = page(QStringLiteral("my #1.html"));
    // In an address "#" would begin a fragment and cut the name short, so it is written as %23 and
    // the space as %20; the file on disk keeps both characters.
    EXPECT_EQ(attributeValues(scanHtml(odd), QStringLiteral("a"), QStringLiteral("href")).value(0),
              QStringLiteral("my%20%231_200801.html"));
    EXPECT_TRUE(odd.contains(QStringLiteral("defaultPage = \"my%20%231_200801.html\";"))) << odd.toStdString();
    EXPECT_TRUE(odd.contains(QStringLiteral("page: \"my%20%231_200802.html\" });")));

    // Without the redirect the index has no script.
    WebExportSettings noRedirect = settingsFor(WebExportSettings::AllPages);
    noRedirect.setCreateWebRedirect(false);
    ASSERT_EQ(exportWith(noRedirect), Outcome::Finished);
    // Three pages or twelve, the script depends on this choice as well as on the range: the same
    // export with the redirect left on has one.
    EXPECT_EQ(count(scanPage((QStringLiteral("index.html"))), QStringLiteral("script")), 0);
}

TEST_F(WebPageWriterTest, EdgesOfTheRangeAndTheLink)
{
    // A single page is the index itself, with the link in a box and no steps.
    WebExportSettings single = settingsFor(WebExportSettings::CurrentPage);
    single.setCustomLinkTitle(QStringLiteral("Home"));
    single.setCustomLinkUrl(QStringLiteral("https://example.org/"));
    ASSERT_EQ(exportWith(single), Outcome::Finished);
    const QString index = page(QStringLiteral("index.html"));
    EXPECT_TRUE(index.contains(QStringLiteral("<a class=\"custom-link\" href=\"https://example.org/\">Home</a>")));
    // The text searched for spans the end of the class and the start of the address, so it matches
    // a step that is a link but not an empty one.
    EXPECT_FALSE(index.contains(QStringLiteral("nav-step\" href")));
    EXPECT_EQ(createdSorted().filter(QStringLiteral(".html")), QStringList{QStringLiteral("index.html")});

    // A one-page range steps nowhere, either way.
    ASSERT_EQ(exportWith(settingsFor(WebExportSettings::PageRange, 5, 5)), Outcome::Finished);
    // Unlike the current page, a range of one page still gets its own numbered file beside the
    // index.
    const QString lone = page(QStringLiteral("index_200806.html"));
    EXPECT_FALSE(lone.contains(QStringLiteral("nav-step\" href")));
    // Two directions, above and below the page, make four empty steps.
    EXPECT_EQ(lone.count(QStringLiteral("<span class=\"nav-step\"></span>")), 4);

    const struct
    {
        QString url;
        QString title;
        int type;
        // An empty value means that the page must have no link at all: a bare scheme, a missing
        // title or a scheme that is not accepted drops the link instead of showing it broken.
        QString expected;
    } links[] = {
        {QStringLiteral("http://"), QStringLiteral("Title"), 0, QString()},
        {QStringLiteral("https://example.org/"), QString(), 0, QString()},
        {QStringLiteral("javascript:alert(1)"), QStringLiteral("Title"), 0, QString()},
        {QStringLiteral("file:///etc/passwd"), QStringLiteral("Title"), 0, QString()},
        {QStringLiteral("mailto:"), QStringLiteral("Title"), 1, QString()},
        {QStringLiteral("someone@example.org"), QStringLiteral("Mail"), 1, QStringLiteral("mailto:someone@example.org")},
        {QStringLiteral("mailto:a@example.org"), QStringLiteral("Mail"), 1, QStringLiteral("mailto:a@example.org")},
        {QStringLiteral("http://example.org/a b?x=\"1\""), QStringLiteral("T"), 0,
         QStringLiteral("http://example.org/a%20b?x=%221%22")},
    };
    for (const auto &link : links) {
        SCOPED_TRACE(link.url.toStdString());
        WebExportSettings settings = settingsFor(WebExportSettings::CurrentPage);
        settings.setCustomLinkTitle(link.title);
        settings.setCustomLinkUrl(link.url);
        settings.setCustomLinkType(link.type);
        settings.applyMailRule();
        ASSERT_EQ(exportWith(settings), Outcome::Finished);
        const QStringList hrefs = attributeValues(scanPage((QStringLiteral("index.html"))), QStringLiteral("a"),
                                                  QStringLiteral("href"));
        // A lone current page has no steps and no page list, so the custom link is the only anchor
        // that can appear and whole lists can be compared.
        EXPECT_EQ(hrefs, link.expected.isEmpty() ? QStringList() : QStringList{link.expected});
    }
}

TEST_F(WebPageWriterTest, PagesFitTheChosenDisplayButAreNeverEnlarged)
{
    const struct
    {
        double height;
        int optimize;
        double factor;
    } cases[] = {
        {792, 2, 780.0 / 792}, {792, 1, 620.0 / 792}, {792, 3, 1}, {600, 2, 1}, {792, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.optimize);
        layout().setHeight(c.height);
        WebExportSettings settings = settingsFor(WebExportSettings::CurrentPage);
        settings.setOptimizeForDisplay(c.optimize);
        // Asks the writer directly; no file is needed to learn the factor.
        EXPECT_DOUBLE_EQ(WebPageWriter(layout(), QString(), settings).scaleFactor(), c.factor);
    }
}

TEST_F(WebPageWriterTest, ElementsKeepTheirNumbersAndOnlyDrawableOnesAppear)
{
    Note *first = addNote(QStringLiteral("one"));
    Note *hidden = addNote(QStringLiteral("hidden"));
    Note *after = addNote(QStringLiteral("after"));
    Note *turned = addNote(QStringLiteral("turned"));
    hidden->setHideWhenExporting(true);
    turned->setRotation(30);
    EventLoopTurn::finish();
    // The first place takes the page's base name, the second the element's number.
    const QString stem = QStringLiteral("index_images/%1_%2.png");
    // The base name depends on the layout's current page, so it is asked of the writer instead of
    // being spelled out.
    const QString pageBase = WebPageWriter(layout(), QString(), settingsFor(0)).pageBaseName(WebExportFolder(site(QStringLiteral("index.html"))), layout().currentPage());

    ASSERT_EQ(exportWith(settingsFor(WebExportSettings::CurrentPage)), Outcome::Finished);
    const QStringList pictures = createdSorted();
    EXPECT_TRUE(pictures.contains(stem.arg(pageBase).arg(positionOf(first))));
    EXPECT_FALSE(pictures.contains(stem.arg(pageBase).arg(positionOf(hidden))));
    EXPECT_TRUE(pictures.contains(stem.arg(pageBase).arg(positionOf(after))));
    // The hidden note still takes up a number. If numbers were given to drawn elements only,
    // hiding one would rename the pictures of those after it.
    EXPECT_EQ(positionOf(after), positionOf(hidden) + 1);

    // As HTML the notes are blocks; the turned one is a picture only with
    // the fallback.
    for (const bool fallback : {true, false}) {
        SCOPED_TRACE(fallback);
        WebExportSettings html = settingsFor(WebExportSettings::CurrentPage);
        html.setRenderGraphically(WebExportSettings::ElementsAsHtml);
        html.setGraphicFallback(fallback);
        ASSERT_EQ(exportWith(html), Outcome::Finished);
        const QString index = page(QStringLiteral("index.html"));
        EXPECT_TRUE(index.contains(QStringLiteral(">after<")));
        // The word is the hidden note's text, so it must not turn up anywhere in the page, not
        // even in a comment or an attribute.
        EXPECT_FALSE(index.contains(QStringLiteral("hidden")));
        // Looks at the list of the latest export, so the picture left on disk by the pass with the
        // fallback does not count in the pass without it.
        EXPECT_EQ(createdSorted().contains(stem.arg(pageBase).arg(positionOf(turned))), fallback);
    }
}

TEST_F(WebPageWriterTest, TheMonthTableStartsOnItsFirstWeekday)
{
    const struct
    {
        int page;
        QString leading;
    } months[] = {
        // June 2008 begins on a Sunday: no blank cell before it.
        {5, QString()},
        // January 2008 begins on a Tuesday.
        {0, QStringLiteral("<td colspan=\"2\"></td>")},
    };
    for (const auto &month : months) {
        WebExportSettings settings = settingsFor(WebExportSettings::PageRange, month.page, month.page);
        settings.setRenderGraphically(WebExportSettings::MonthTable);
        ASSERT_EQ(exportWith(settings), Outcome::Finished);
        // A range of one page still writes a numbered page, and the pattern leaves out index.html,
        // so the first match is the month itself.
        const QString html = page(createdSorted().filter(QRegularExpression(QStringLiteral("^index_\\d+\\.html$"))).first());
        const qsizetype dayNames = html.lastIndexOf(QStringLiteral("</th>"));
        const qsizetype firstDay = html.indexOf(QStringLiteral("<strong>1</strong>"));
        // Cuts out what stands between the last weekday heading and the 1st, which is where the
        // leading blank cell must be. Blank cells at the end of the month use a span too and would
        // spoil a search of the whole page.
        const QString between = html.mid(dayNames, firstDay - dayNames);
        if (month.leading.isEmpty())
            EXPECT_FALSE(between.contains(QStringLiteral("colspan"))) << between.toStdString();
        else
            EXPECT_TRUE(between.contains(month.leading)) << between.toStdString();
    }
}

TEST_F(WebPageWriterTest, HostileTextStaysText)
{
    // One string for several places: it closes a span, opens a script, ends a quoted attribute and
    // adds an image, so it shows missing escaping both in text and in attribute values.
    const QString hostile = QStringLiteral("</span><script>alert(1)</script>\"><img src=x onerror=alert(2)>");
    addNote(hostile);
    // Made directly: the text readers would take its quotes as field quoting.
    ASSERT_NE(document->newCalendarEventForDate(CalendarDate(2008, 1, 3), hostile, MoreToCome::Yes,
                                                NewEventOption::AllDay),
              nullptr);
    EventLoopTurn::finish();
    WebExportSettings settings = settingsFor(WebExportSettings::AllPages);
    settings.setFooterText(hostile);
    settings.setCustomLinkTitle(hostile);
    // The note, event, footer and title do not contain "javascript:", so finding it in a page
    // below would mean that this address was written.
    settings.setCustomLinkUrl(QStringLiteral("javascript:alert(3)"));
    // Each rendering writes the text by its own route, so all three are run with the same content.
    for (const int render : {0, 1, 2}) {
        SCOPED_TRACE(render);
        QDir(site()).removeRecursively();
        settings.setRenderGraphically(render);
        ASSERT_EQ(exportWith(settings), Outcome::Finished);
        for (const QString &name : createdSorted().filter(QStringLiteral(".html"))) {
            SCOPED_TRACE(name.toStdString());
            const QString html = page(name);
            const HtmlScan scan = scanPage(name);
            EXPECT_EQ(scan.faults, QStringList());
            EXPECT_FALSE(html.contains(QStringLiteral("javascript:")));
            // The index has just its own month script and the pages have none. One more would mean
            // that the text was read as markup.
            EXPECT_EQ(count(scan, QStringLiteral("script")), name == QLatin1String("index.html") ? 1 : 0);
            // Every picture shown is one the export wrote or its arrows.
            for (const QString &src : attributeValues(scan, QStringLiteral("img"), QStringLiteral("src")))
                EXPECT_TRUE(createdSorted().contains(src)) << src.toStdString();
        }
    }
}

TEST_F(WebPageWriterTest, TheExportStaysInItsFolderAndAsksBeforeReplacing)
{
    // A name that would climb out becomes one name inside the folder.
    ASSERT_EQ(exportWith(settingsFor(WebExportSettings::CurrentPage), QStringLiteral("../../escape.html")), Outcome::Finished);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("sentinel.txt"), QStringLiteral("site")}));

    // Files of an earlier export are named in one question; Cancel keeps them.
    ASSERT_EQ(exportWith(settingsFor(WebExportSettings::AllPages)), Outcome::Finished);
    // Overwrites the index with a known content, so the check after Cancel can tell an untouched
    // file from a rewritten one.
    writeFile(QStringLiteral("site/index.html"), "earlier");
    ScriptedPrompter script;
    const ScopedPrompter scripted(script);
    // Picks the question's first button, which is Cancel here, as the outcome below shows.
    script.answerAlert(AlertAnswer::First);
    // Set by hand because the export is started directly, in the mode that asks before replacing.
    exporter().settings() = settingsFor(WebExportSettings::AllPages);
    EXPECT_EQ(exporter().createExportFilesWithIndex(site(QStringLiteral("index.html")), WebExportController::Replacing::Ask),
              Outcome::Cancelled);
    // A single question covers the whole earlier export, however many of its files are in the way.
    ASSERT_EQ(script.alerts().size(), 1u);
    EXPECT_TRUE(script.alerts().front().informativeText.contains(QStringLiteral("index_200801.html")));
    EXPECT_EQ(readFile(site(QStringLiteral("index.html"))), "earlier");

    // A pictures' folder that is a link elsewhere is refused.
    QDir(site()).removeRecursively();
    // Clearing the site also removed the folder itself, and the link can only be made inside one
    // that exists.
    QDir(folder.path()).mkpath(QStringLiteral("site"));
    QDir(folder.path()).mkpath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), site(QStringLiteral("index_images"))));
    script.answerAlert(AlertAnswer::First);
    EXPECT_EQ(exportWith(settingsFor(WebExportSettings::AllPages)), Outcome::Failed);
    // Nothing may pass through the link: the folder it leads to must still be empty after the
    // failed export.
    EXPECT_EQ(QDir(path(QStringLiteral("elsewhere"))).entryList(QDir::Files), QStringList());
}

TEST_F(WebPageWriterTest, WeeklyAndDailyPagesAreNamedByTheirDayAndHeadedByTheirName)
{
    for (const int interval : {1, 2}) {
        SCOPED_TRACE(interval);
        layout().setLayoutInterval(interval);
        EventLoopTurn::finish();
        QDir(site()).removeRecursively();
        ASSERT_EQ(exportWith(settingsFor(WebExportSettings::PageRange, 1, 3)), Outcome::Finished);
        // Eight digits stand for a full date, where monthly names have the six of year and month.
        const QStringList pages = createdSorted().filter(QRegularExpression(QStringLiteral("^index_\\d{8}\\.html$")));
        ASSERT_EQ(pages.size(), 3);
        for (int k = 0; k < 3; ++k) {
            // The range begins at page 1, so file k belongs to page 1 + k. The expected date comes
            // from the layout, which keeps the check right for both intervals.
            const QString date = QString::number(layout().dateOfIntervalWithPageNumber(1 + k).dateOnlyInt());
            EXPECT_EQ(pages.at(k), QStringLiteral("index_%1.html").arg(date));
            // The interval's name is escaped before the comparison because the title holds it as
            // HTML.
            EXPECT_TRUE(page(pages.at(k)).contains(QStringLiteral("<title>%1</title>").arg(htmlEscaped(layout().nameOfInterval(1 + k)))));
        }
        // Only monthly pages have a month to open.
        EXPECT_EQ(count(scanPage(QStringLiteral("index.html")), QStringLiteral("script")), 0);
    }
}

// Without a shrinking tool a picture stays as written: at zlib's highest level.
TEST_F(WebPageWriterTest, WithoutAShrinkingToolPicturesAreWrittenAtTheHighestCompression)
{
    addNote(QStringLiteral("A note drawn as a picture"));
    ASSERT_EQ(exportWith(settingsFor(WebExportSettings::CurrentPage)), Outcome::Finished);
    const QStringList pictures = createdSorted().filter(QStringLiteral(".png"));
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString &picture : pictures) {
        SCOPED_TRACE(picture.toStdString());
        const QByteArray written = readFile(site(picture));
        // PNG keeps the pixels exactly, so encoding the decoded picture again at both levels gives
        // sizes that can be compared with the written file.
        const QImage decoded = QImage::fromData(written);
        ASSERT_FALSE(decoded.isNull());
        const auto standard = WebPictureWriter::encoded(decoded, WebPictureWriter::Format::Png);
        const auto highest = WebPictureWriter::encoded(decoded, WebPictureWriter::Format::Png, nullptr,
                                                       WebPictureWriter::PngCompression::Highest);
        ASSERT_TRUE(standard && highest);
        // The two levels must differ for this picture; otherwise the next check would pass
        // whichever level the export had used.
        EXPECT_LT(highest->size(), standard->size());
        EXPECT_EQ(written.size(), highest->size());
    }
}

// In the table form an event's picture follows its title, written once per
// page however many days show it; a very basic page leaves it out.
TEST_F(WebPageWriterTest, TheMonthTableShowsTheEventsPictures)
{
    // Builds an all-day event straight in the document's object context and returns it, so that a
    // picture can be attached to its display style.
    const auto addEvent = [this](const QString &title, const CalendarDate &start, const CalendarDate &end) {
        auto *event = document->managedObjectContext()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->minimalSetupAfterInsert();
        event->setAllDay(true);
        event->setStartDateAndTime(start);
        event->setEndDateAndTime(end);
        event->setTitle(title);
        return event;
    };
    // The 5th to the 7th are three days, so this event is shown three times. The other event lasts
    // one day and has no picture, for comparison.
    CalendarEvent *skiing = addEvent(QStringLiteral("Ski trip"), CalendarDate(2008, 2, 5), CalendarDate(2008, 2, 7));
    addEvent(QStringLiteral("Dentist"), CalendarDate(2008, 2, 11), CalendarDate(2008, 2, 11));
    auto *picture = document->managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
    picture->setName(QStringLiteral("skis"));
    QImage shown(24, 16, QImage::Format_ARGB32);
    shown.fill(QColor(220, 20, 20));
    skiing->displayStyle()->setCalendarImage(picture);
    EventLoopTurn::finish();
    picture->setCacheImage(shown);

    // Page 1 is February, the month of both events, since pages count from zero.
    WebExportSettings settings = settingsFor(WebExportSettings::PageRange, 1, 1);
    settings.setRenderGraphically(WebExportSettings::MonthTable);
    ASSERT_EQ(exportWith(settings), Outcome::Finished);
    const QStringList eventPictures = createdSorted().filter(QStringLiteral("_event_"));
    ASSERT_EQ(eventPictures.size(), 1);
    const QString html = page(createdSorted().filter(QRegularExpression(QStringLiteral("^index_\\d+\\.html$"))).first());
    // One picture file, three image tags: the days share the file instead of each getting a copy.
    EXPECT_EQ(html.count(QStringLiteral("<img src=\"%1\"").arg(eventPictures.first())), 3) << html.toStdString();
    for (const HtmlScan::Tag &tag : scanHtml(html).tags)
        if (tag.name == QStringLiteral("img")) {
            EXPECT_TRUE(tag.attributes.contains(QStringLiteral("alt")))
                << "HTML5 requires it: " << tag.attributes.value(QStringLiteral("src")).toStdString();
        }
    // Without a picture the line break follows the title at once, so no empty image tag is left
    // behind.
    EXPECT_TRUE(html.contains(QStringLiteral("Dentist</span><br>")));
    const QImage written(site(eventPictures.first()));
    // The picture is written at its own 24 by 16, not scaled to its place in the table.
    ASSERT_EQ(written.size(), shown.size());
    // Samples the middle of the picture; a file of the right size but with blank content would
    // fail here.
    EXPECT_EQ(written.pixelColor(12, 8), QColor(220, 20, 20));

    settings.setVeryBasicHtml(true);
    ASSERT_EQ(exportWith(settings), Outcome::Finished);
    // The event still has its picture, so only the very basic setting can account for its absence
    // from the list.
    EXPECT_EQ(createdSorted().filter(QStringLiteral("_event_")), QStringList());
}
