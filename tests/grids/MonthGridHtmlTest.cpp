/*
 * Renders a month grid of February 2008 as an HTML table and checks the markup, the picture files
 * written beside it and the lists of created and failed files. The fixture builds the document, a
 * grid with fixed looks and a set of events, and settles pending work before a test starts. Each
 * test then passes an options map to htmlRepresentation, which reads its settings from that map
 * and puts its results back into the same one. The whole table is compared with a golden file
 * once, and the other tests look for single fragments or count them.
 */
#include "GridFixture.h"
#include "StandInMonthGrid.h"

#include "elements/html/HtmlConstants.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/text/TextConstants.h"
#include "support/HtmlTagScan.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// The looks, the grid's title and, by default, the event titles use this one family, so the golden
// markup names the same font throughout.
const QString Family = QStringLiteral("DejaVu Sans");
// A link is this prefix, an underscore, a number and an extension, such as images/february_0.png.
// The same text is the file's path below the save folder.
const QString PicturePrefix = QStringLiteral("images/february");

QFont fontOf(const QString &family, qreal points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

// The markup with the white space between tags dropped and every other run
// of it one space, so a golden file may be laid out for reading.
QString normalized(QString html)
{
    // Turns a closing bracket, a line break, an indent and an opening bracket into the two
    // brackets alone. A space that stands alone between two tags is lost as well, so the golden
    // comparison cannot notice a change in one.
    static const QRegularExpression betweenTags(QStringLiteral(">\\s+<"));
    return html.replace(betweenTags, QStringLiteral("><")).simplified();
}

QString golden(const QString &name)
{
    // A file that cannot be opened gives a null string, which the caller has to test for before it
    // compares.
    QFile file(QStringLiteral(GRIDS_TEST_DATA "/%1").arg(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Beside the test binary, for a person to compare with the golden file.
void keepMarkup(const QString &html, const QString &name)
{
    // Only a convenience: when the file cannot be opened nothing is written and the test goes on.
    // The folder is made first, because opening a file for writing does not make its parent.
    QDir folder(QCoreApplication::applicationDirPath());
    folder.mkpath(QStringLiteral("renders"));
    QFile file(folder.filePath(QStringLiteral("renders/") + name));
    if (file.open(QIODevice::WriteOnly))
        file.write(html.toUtf8());
}

// February 2008 in a month grid of 700 x 446 points inside its margins:
// a 30-point title, 16-point day names and five weeks of 100 x 80-point
// cells from Sunday 27 January to Saturday 1 March. Its cells are framed in
// black, white in the month and grey outside it, numbered in 12-point
// DejaVu Sans; no picture is written until a test names a folder.
class MonthGridHtmlTest : public ::testing::Test
{
protected:
    MonthGridHtmlTest()
    {
        document.showPage(CalendarDate(2008, 2, 1));
        grid = document.newGrid<StandInMonthGrid>();
        // Both sizes include 12 points of margin. Across, 712 - 12 = 700 gives seven columns of
        // 100; down, 458 - 12 = 446 less 30 for the title and 16 for the day names leaves 400,
        // five weeks of 80. A change to either number changes the sizes the tests and the golden
        // file expect.
        grid->setWidth(712);
        grid->setHeight(458);
        grid->setTitleAttributedString(
            AttributedString(QStringLiteral("February 2008"), {{FontAttributeName, fontOf(Family, 24)}}));
        look(grid->masterInIntervalDisplayStyle(), Qt::white, 12);
        look(grid->masterOutOfIntervalDisplayStyle(), QColor(224, 224, 224), 12);
        look(grid->masterDayNameDisplayStyle(), QColor(0, 0, 128), 10);
        // No fill for the title, so the style gets NoFill and the grid shows behind the text.
        look(grid->masterTitleDisplayStyle(), std::nullopt, 24);
        grid->setShowNonIntervalDays(true);
        // Events on days outside the month start hidden, so "Old year" on 31 January shows only in
        // the test that turns this on.
        grid->setShowNonIntervalEvents(false);
        settle();
    }
    // Runs what is still pending while the document and the grid exist; the members are destroyed
    // only after this body.
    ~MonthGridHtmlTest() override { EventLoopTurn::finish(); }

    static void look(DisplayStyle *style, std::optional<QColor> fill, qreal points)
    {
        style->setShape(DisplayStyle::RectangleShape);
        style->setFrameThickness(1);
        style->setFrameColor(Qt::black);
        // The presence of a colour chooses the mode. Without one the fill colour is still set, to
        // white, so the style does not keep an earlier colour.
        style->setFillMode(fill ? DisplayStyle::SolidFill : DisplayStyle::NoFill);
        style->setFillColor(fill.value_or(Qt::white));
        style->setTextFont(fontOf(Family, points));
    }

    // A title in `font`, or a title nobody styled.
    CalendarEvent *addEvent(const QString &title, const CalendarDate &start, const CalendarDate &end, bool allDay,
                            std::optional<QFont> font = fontOf(Family, 9))
    {
        // The basic set-up comes before the dates and the title, so the values given here are the
        // ones that last.
        auto *event = document.context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->minimalSetupAfterInsert();
        event->setAllDay(allDay);
        event->setStartDateAndTime(start);
        event->setEndDateAndTime(end);
        AttributedString::Attributes attributes;
        // Without a font the title carries no font attribute at all, which is a different case
        // from a title in the default 9-point font.
        if (font)
            attributes.insert(FontAttributeName, *font);
        event->setTitleAttributedString(AttributedString(title, attributes));
        return event;
    }

    // The event shows a picture whose last drawing on screen was `shown`.
    CalendarImage *givePicture(CalendarEvent *event, const QImage &shown)
    {
        // The name is made from the event's title, so the title has to be set before a picture is
        // given.
        auto *picture = document.context.insertNewObject<CalendarImage>(CalendarImageEntity);
        picture->setName(QStringLiteral("picture-%1").arg(event->title()));
        event->displayStyle()->setCalendarImage(picture);
        // Work pending from the new picture and the changed style is done before the cached image
        // is set, so none of it runs afterwards.
        settle();
        picture->setCacheImage(shown);
        return picture;
    }

    static QImage filled(const QSize &size, const QColor &color)
    {
        // The pixels of a new QImage are uninitialized until they are filled.
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(color);
        return picture;
    }

    // Several days' events of both kinds, one with a fill and one with a
    // picture, and one outside the month.
    void fillFebruary()
    {
        // Covers two days, the 11th and the 12th, so its title and any picture appear in two
        // cells. It is kept in a member for the test that gives it a picture later.
        winterBreak = addEvent(QStringLiteral("Winter break"), CalendarDate(2008, 2, 11), CalendarDate(2008, 2, 12), true);
        addEvent(QStringLiteral("Dentist"), CalendarDate(2008, 2, 14, 9, 30), CalendarDate(2008, 2, 14, 10, 30), false);
        addEvent(QStringLiteral("Valentine's & co"), CalendarDate(2008, 2, 14), CalendarDate(2008, 2, 14), true,
                 std::nullopt);
        CalendarEvent *ski = addEvent(QStringLiteral("Ski trip"), CalendarDate(2008, 2, 20, 7, 0),
                                      CalendarDate(2008, 2, 20, 18, 0), false, fontOf(Family, 10));
        ski->displayStyle()->setFillMode(DisplayStyle::SolidFill);
        ski->displayStyle()->setFillColor(QColor(200, 230, 255));
        addEvent(QStringLiteral("Old year"), CalendarDate(2008, 1, 31), CalendarDate(2008, 1, 31), true);
        settle();
        // The only picture in the set, 24 x 16 pixels in one red, so a test can recognise the
        // written file by its size and a single pixel.
        givePicture(ski, filled(QSize(24, 16), QColor(220, 20, 20)));
    }

    // Made anew for each rendering that saves, since the rendering adds its lists of files to the
    // map it is given.
    QVariantMap savingOptions(const QTemporaryDir &folder) const
    {
        return {{HtmlSavePathKey, folder.path()}, {HtmlImageLinkPathAndPrefixKey, PicturePrefix}};
    }

    void settle()
    {
        // The turn is finished first because pending work may still record undo actions; clearing
        // before it would leave those behind.
        EventLoopTurn::finish();
        document.undoManager.removeAllActions();
    }

    GridDocument document;
    const ManagedObjectClassRegistry::ScopedRegistration standIn{
        GridEntity, ManagedObjectClassRegistry::factoryOf<StandInMonthGrid>()};
    StandInMonthGrid *grid = nullptr;
    CalendarEvent *winterBreak = nullptr;
};

// Compares the full table with the golden file, then opens the picture that the options report.
// One created file is expected, since only the ski trip has a picture.
TEST_F(MonthGridHtmlTest, AMonthIsATableOfItsTitleDayNamesAndWeeksWithTheirEventsAndPictures)
{
    fillFebruary();
    QTemporaryDir folder;
    QVariantMap options = savingOptions(folder);
    const QString html = grid->htmlRepresentation(options);
    // Kept before anything is asserted, so the markup is there to look at when the golden file is
    // missing or differs.
    keepMarkup(html, QStringLiteral("MonthGridTable.html"));
    const QString expected = golden(QStringLiteral("MonthGridTable.html"));
    ASSERT_FALSE(expected.isEmpty()) << "the golden file is missing";
    EXPECT_EQ(normalized(html).toStdString(), normalized(expected).toStdString());

    EXPECT_EQ(options.value(HtmlCreatedFilesKey).toStringList(), QStringList{PicturePrefix + QStringLiteral("_0.png")});
    for (const QString &link : options.value(HtmlCreatedFilesKey).toStringList()) {
        QImageReader reader(folder.filePath(link));
        const QImage written = reader.read();
        // An unreadable file gives an empty image, so this also catches a failed read and stops
        // before the pixel in the middle is asked for.
        ASSERT_EQ(written.size(), QSize(24, 16)) << link.toStdString() << ": " << reader.errorString().toStdString();
        EXPECT_EQ(written.pixelColor(12, 8), QColor(220, 20, 20));
    }
    EXPECT_FALSE(options.contains(HtmlFailedFilesKey));
}

TEST_F(MonthGridHtmlTest, PicturesAreNumberedPerGridInTheFormatAskedAndOnlyWithAFolder)
{
    fillFebruary();
    // Added after the ski trip's picture but shown on earlier days, the 11th and 12th against the
    // 20th. It must therefore get number 0, which shows that the order of days counts and not the
    // order of insertion.
    givePicture(winterBreak, filled(QSize(10, 10), QColor(20, 20, 220)));

    QVariantMap unsaved;
    EXPECT_FALSE(grid->htmlRepresentation(unsaved).contains(QStringLiteral("<img")));
    EXPECT_FALSE(unsaved.contains(HtmlCreatedFilesKey)) << "no folder, no pictures";

    struct Case
    {
        int imageFormat;
        const char *extension;
        const char *readerFormat;
    };
    // The same grid is rendered three times and both names start from 0 each time, so no count may
    // carry over from one rendering to the next. The reader calls the third format jpeg although
    // the file ends in jpg.
    for (const Case &format : {Case{0, "png", "png"}, Case{1, "gif", "gif"}, Case{2, "jpg", "jpeg"}}) {
        QTemporaryDir folder;
        QVariantMap options = savingOptions(folder);
        options.insert(HtmlImageFormatKey, format.imageFormat);
        const QString html = grid->htmlRepresentation(options);
        const QString winter = QStringLiteral("%1_0.%2").arg(PicturePrefix, QLatin1String(format.extension));
        const QString ski = QStringLiteral("%1_1.%2").arg(PicturePrefix, QLatin1String(format.extension));
        EXPECT_EQ(options.value(HtmlCreatedFilesKey).toStringList(), QStringList({winter, ski}))
            << "by day, from 0 for each grid";
        // Two links but one entry in the list of created files: the second day reuses the file
        // written for the first.
        EXPECT_EQ(html.count(QStringLiteral("<img src=\"%1\" alt=\"\">").arg(winter)), 2) << "written once, shown on both days";
        EXPECT_EQ(html.count(QStringLiteral("<img src=\"%1\" alt=\"\">").arg(ski)), 1);
        for (const QString &link : {winter, ski}) {
            QImageReader reader(folder.filePath(link));
            // The reader's format is compared as well as the name, so a file with the right
            // extension but other contents fails. Colours are not compared here, as JPEG does not
            // keep them exactly.
            EXPECT_EQ(reader.format(), QByteArray(format.readerFormat));
            EXPECT_FALSE(reader.read().isNull()) << link.toStdString();
        }
    }
}

TEST_F(MonthGridHtmlTest, APictureThatCannotBeWrittenIsReportedAndNotLinked)
{
    fillFebruary();
    QTemporaryDir folder;
    // The links lie in a folder called images. With a plain file of that name in its place the
    // folder cannot be made, so the write fails without any need to change permissions.
    QFile blocker(folder.filePath(QStringLiteral("images")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the pictures' folder should go";
    blocker.close();
    QVariantMap options = savingOptions(folder);
    // Has to exist before the rendering, or the message would not be captured.
    const LogCapture log;
    const QString html = grid->htmlRepresentation(options);
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Ski trip</span><br />"))) << "the event is still listed";
    EXPECT_FALSE(options.contains(HtmlCreatedFilesKey));
    // A failed file is listed by its full path, while a created one is listed by its link relative
    // to the folder.
    EXPECT_EQ(options.value(HtmlFailedFilesKey).toStringList(),
              QStringList{folder.filePath(PicturePrefix + QStringLiteral("_0.png"))});
    EXPECT_EQ(log.linesContaining(QStringLiteral("MonthGrid::htmlRepresentation: failed to write image")).size(), 1);
}

TEST_F(MonthGridHtmlTest, OnlyAnUnturnedGridFramedAtMostAsARoundedRectangleIsATable)
{
    fillFebruary();
    QTemporaryDir folder;
    // Each entry spoils one condition: a turn of 0.25, or frame mode 2 where mode 1 is still
    // accepted.
    for (const auto &turnOrFrame : {std::function<void()>([this] { grid->setRotation(0.25f); }),
                                    std::function<void()>([this] { grid->setFrameMode(2); })}) {
        // Undoes what the entry before did, so each refusal comes from one cause alone; the
        // assertion below confirms the starting point.
        grid->setRotation(0);
        grid->setFrameMode(1);
        QVariantMap options = savingOptions(folder);
        ASSERT_TRUE(grid->representableAsHtml());
        turnOrFrame();
        EXPECT_FALSE(grid->representableAsHtml());
        EXPECT_TRUE(grid->htmlRepresentation(options).isEmpty());
        EXPECT_FALSE(options.contains(HtmlCreatedFilesKey));
    }
    // The folder is shared by both rounds, so one look at the end covers them both.
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "nothing written for a grid drawn as a picture";
}

TEST_F(MonthGridHtmlTest, VeryBasicMarkupHasNoCellLooksAndPlainEventLines)
{
    fillFebruary();
    QTemporaryDir folder;
    QVariantMap options = savingOptions(folder);
    options.insert(DisplayItemHtmlRepVeryBasic, true);
    const QString html = grid->htmlRepresentation(options);
    // Neither word may occur anywhere in the markup, not even for the ski trip, which has a fill
    // of its own.
    for (const char *look : {"border:", "background"})
        EXPECT_FALSE(html.contains(QLatin1String(look))) << look;
    EXPECT_TRUE(html.contains(QStringLiteral("Winter break<br />")));
    // The title stands without a span, and the picture comes between it and the break that ends
    // the line.
    EXPECT_TRUE(html.contains(QStringLiteral("<br />Ski trip<img src=\"images/february_0.png\" alt=\"\"><br />")));
    // 99 x 79 is the 100 x 80-point cell less one point each way.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<td style=\"vertical-align: top; padding: 0; width: 99.0px; height: 79.0px; \">")))
        << "a cell keeps only its size";
}

// Translucent cells and the spacing between them let the grid's own fill
// show, as on the page: the cells stay apart and months' days apart from the
// rest.
TEST_F(MonthGridHtmlTest, CellsShowTheGridBetweenAndThroughThem)
{
    // The two spacings differ so that a swap would show: border-spacing takes the horizontal value
    // first.
    grid->setHorizSpacing(3);
    grid->setVertSpacing(5);
    // Two different opacities on the same white let the counts below tell the days of the month
    // from the others.
    grid->masterInIntervalDisplayStyle()->setFillColor(QColor::fromRgbF(1, 1, 1, 0.8f));
    grid->masterOutOfIntervalDisplayStyle()->setFillColor(QColor::fromRgbF(1, 1, 1, 0.6f));
    settle();
    QVariantMap options;
    const QString html = grid->htmlRepresentation(options);
    EXPECT_TRUE(html.contains(QStringLiteral("border-spacing: 3.0px 5.0px; \">"))) << html.left(300).toStdString();
    // February 2008 has 29 days, and each of them has a cell of its own.
    EXPECT_EQ(html.count(QStringLiteral("background-color: rgba(255, 255, 255, 0.80); ")), 29);
    // The five days from 27 to 31 January and 1 March: 29 + 6 = 35 cells, five full weeks.
    EXPECT_EQ(html.count(QStringLiteral("background-color: rgba(255, 255, 255, 0.60); ")), 6);
}

// What a day outside the month shows follows the grid's two switches, as on
// its page.
TEST_F(MonthGridHtmlTest, DaysOutsideTheMonthShowTheirNumberAndEventsAsTheGridDoes)
{
    fillFebruary();
    // A hidden day keeps its cell, so the columns stay in line, but the cell has no size, fill or
    // content.
    const QString emptyCell = QStringLiteral("<td style=\"vertical-align: top; padding: 0; \"></td>");
    // Only 31 January can give this number, since February ends on the 29th and the last cell is 1
    // March.
    const QString number31 = QStringLiteral(">31</span><br />");
    const QString oldYear = QStringLiteral(">Old year</span>");
    struct Case
    {
        bool days;
        bool events;
        int emptyCells;
        bool showsNumber;
        bool showsEvent;
    };
    // The first case asks for events without days and expects neither: hiding the days outside the
    // month hides their events too. The six empty cells are 27 to 31 January and 1 March.
    for (const Case &test : {Case{false, true, 6, false, false}, Case{true, false, 0, true, false},
                             Case{true, true, 0, true, true}}) {
        grid->setShowNonIntervalDays(test.days);
        grid->setShowNonIntervalEvents(test.events);
        QVariantMap options;
        const QString html = grid->htmlRepresentation(options);
        EXPECT_EQ(html.count(emptyCell), test.emptyCells) << test.days << test.events;
        EXPECT_EQ(html.contains(number31), test.showsNumber) << test.days << test.events;
        EXPECT_EQ(html.contains(oldYear), test.showsEvent) << test.days << test.events;
    }

    // Both switches are on after the last case, yet an event inside the month disappears, because
    // this switch covers the whole grid.
    grid->setShowEvents(false);
    QVariantMap options;
    EXPECT_FALSE(grid->htmlRepresentation(options).contains(QStringLiteral("Winter break")));
}

// Titles, names and fonts come from users and imports: whatever they hold, the
// table has only the elements, attributes and style properties it writes, and
// their text arrives as text.
TEST_F(MonthGridHtmlTest, HostileTitlesNamesAndFontsComeOutInert)
{
    // Each text tries to close the element around it and open one of its own. The day name also
    // holds a ready-made entity, which has to be read back as the five characters typed and not as
    // a single ampersand.
    const QString title = QStringLiteral("</td><script>alert(\"t\")</script> & 'x'");
    const QString dayName = QStringLiteral("<b onclick=\"x\">Sun</b> &amp;");
    const QString eventTitle = QStringLiteral("</span><img src=x onerror=alert(1)>");
    // Font names end up inside a quoted name in a style attribute. The first tries to end the
    // attribute with a double quote, the second uses an apostrophe and a tag, and the third uses a
    // character reference and a backslash escape.
    const QString families[] = {
        QStringLiteral("\"; background:url(javascript:alert(1))"),
        QStringLiteral("x'><script>alert(2)</script>"),
        QStringLiteral("A&#39;; color: red; \\27"),
    };
    grid->setTitleAttributedString(AttributedString(title, {{FontAttributeName, fontOf(families[0], 24)}}));
    // Day 0 is Sunday, so one column gets the new name.
    for (GridWeekDay *day : grid->internal_days())
        if (day->dayOfWeek() == 0)
            day->setName(dayName);
    grid->masterDayNameDisplayStyle()->setTextFont(fontOf(families[1], 10));
    grid->masterInIntervalDisplayStyle()->setTextFont(fontOf(families[2], 12));
    CalendarEvent *event = addEvent(eventTitle, CalendarDate(2008, 2, 5), CalendarDate(2008, 2, 5), true,
                                    fontOf(families[1], 9));
    event->displayStyle()->setFillMode(DisplayStyle::SolidFill);
    event->displayStyle()->setFillColor(QColor(255, 255, 0));
    settle();

    QVariantMap options;
    const QString html = grid->htmlRepresentation(options);
    keepMarkup(html, QStringLiteral("MonthGridHostile.html"));
    const HtmlScan scan = scanHtml(html);
    EXPECT_EQ(scan.faults, QStringList());
    // The check works from lists of what may occur: an element, attribute or property missing from
    // them fails, whatever text brought it in. A new property in the table's markup has to be
    // added here.
    const QStringList elements{"table", "tr", "td", "span", "div", "br"};
    const QStringList attributes{"style", "colspan"};
    const QStringList properties{"position", "left", "top", "width", "height", "border", "background-color",
                                 "background", "font-size", "font-family", "border-spacing", "text-align",
                                 "vertical-align", "padding", "line-height", "overflow"};
    // At most one quoted name, then a generic family. 'DejaVu Sans', serif matches, and so does
    // serif alone; a quote, backslash, semicolon or angle bracket inside the name does not.
    static const QRegularExpression quotedFamily(
        QStringLiteral("^('[^'\"\\\\;<>]*', )?(serif|sans-serif|monospace)$"));
    // Six upper-case hexadecimal digits: the event's yellow (255, 255, 0) is #FFFF00 in this form.
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-F]{6}$"));
    QStringList faults;
    for (const HtmlScan::Tag &tag : scan.tags) {
        EXPECT_TRUE(elements.contains(tag.name)) << tag.name.toStdString();
        for (auto attribute = tag.attributes.cbegin(); attribute != tag.attributes.cend(); ++attribute) {
            EXPECT_TRUE(attributes.contains(attribute.key())) << attribute.key().toStdString();
            if (attribute.key() != QLatin1String("style"))
                continue;
            // Malformed declarations are collected in one list over all the tags and compared
            // after the loop.
            for (const auto &[property, value] : cssDeclarations(attribute.value(), faults)) {
                EXPECT_TRUE(properties.contains(property)) << property.toStdString() << " in " << attribute.value().toStdString();
                if (property == QLatin1String("font-family")) {
                    EXPECT_TRUE(quotedFamily.match(value).hasMatch()) << value.toStdString();
                } else if (property == QLatin1String("background")) {
                    EXPECT_TRUE(colour.match(value).hasMatch()) << value.toStdString();
                }
            }
        }
    }
    EXPECT_EQ(faults, QStringList());
    // The elements alone would also pass if the texts had been dropped, so each must be found
    // whole in the text that was read.
    const QString text = scan.allText();
    for (const QString &written : {title, dayName, eventTitle})
        EXPECT_TRUE(text.contains(written)) << "kept as text: " << written.toStdString();
}

TEST_F(MonthGridHtmlTest, CellsComeFromTheGridsLayoutMadeOnceWhenMissing)
{
    QVariantMap options;
    // Throws the cells away, so the rendering has to lay the grid out itself, and exactly once
    // although it needs titles, names and cells.
    grid->invalidateDayShapes();
    const int before = grid->layoutPasses;
    const QString html = grid->htmlRepresentation(options);
    EXPECT_EQ(grid->layoutPasses, before + 1);
    // One row for the title, one for the day names and five for the weeks.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 1 + 1 + 5);
    EXPECT_FALSE(html.contains(QStringLiteral("width=\"0\""))) << "reading the day names left the cells in place";
    // With both bands off their rows must go entirely, which leaves 7 - 2 = 5.
    grid->setShowTitle(false);
    grid->setShowDayNames(false);
    grid->invalidateDayShapes();
    EXPECT_EQ(grid->htmlRepresentation(options).count(QStringLiteral("<tr>")), 5) << "only the weeks";
}

} // namespace
