#include "DisplayItemFixture.h"
#include "elements/html/HtmlConstants.h"
#include "elements/html/HtmlText.h"
#include "elements/html/NoteHtml.h"
#include "elements/html/WebPictureWriter.h"
#include "elements/items/Note.h"
#include "support/LogCapture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

class ElementHtmlTest : public DisplayItemTest
{
protected:
    Note *newNote(const QString &text)
    {
        auto *note = context.insertNewObject<Note>(NoteDisplayEntity);
        note->setupAfterInsert();
        note->setTitle(text);
        return note;
    }

    static QImage redSquare()
    {
        QImage picture(30, 30, QImage::Format_ARGB32);
        picture.fill(QColor(220, 20, 20));
        return picture;
    }
};

TEST_F(ElementHtmlTest, OnlyUnturnedElementsFramedAsRoundedRectanglesAreBlocks)
{
    EXPECT_TRUE(item->representableAsHtml());
    item->setFrameMode(0);
    EXPECT_TRUE(item->representableAsHtml());
    item->setFrameMode(2);
    EXPECT_FALSE(item->representableAsHtml());
    item->setFrameMode(1);
    item->setRotation(0.5f);
    EXPECT_FALSE(item->representableAsHtml());
}

TEST_F(ElementHtmlTest, TheStyleGivesPlaceSizeFrameAndFill)
{
    item->setFillColor(QColor(255, 0, 0));
    item->setFrameColor(QColor(0, 0, 255));
    item->setFrameThickness(2);
    QVariantMap options;
    EXPECT_EQ(item->htmlRepresentation(options).toStdString(),
              "position: absolute; left: 10.5px; top: 10.5px; width: 100.0px; height: 100.0px; "
              "border: 2.0px solid #0000FF; background-color: #FF0000; ");

    options.insert(HtmlVerticalOffsetKey, 100);
    EXPECT_EQ(item->htmlRepresentation(options).toStdString(),
              "position: absolute; left: 10.5px; top: 110.5px; width: 100.0px; height: 100.0px; "
              "border: 2.0px solid #0000FF; background-color: #FF0000; ");

    options.insert(DisplayItemHtmlRepVeryBasic, true);
    EXPECT_EQ(item->htmlRepresentation(options).toStdString(),
              "position: absolute; left: 10.5px; top: 110.5px; width: 100.0px; height: 100.0px; ");

    QVariantMap plain;
    item->setFrameColor(Qt::transparent);
    item->setFillMode(DisplayItem::NoFill);
    EXPECT_EQ(item->htmlRepresentation(plain).toStdString(),
              "position: absolute; left: 10.5px; top: 10.5px; width: 100.0px; height: 100.0px; "
              "border: 2.0px hidden; ")
        << "a colour HTML cannot show hides the frame";
}

// The user's text reaches a published page: it must stay text.
TEST_F(ElementHtmlTest, ANotesTextIsEscapedAndKeepsItsLines)
{
    Note *note = newNote(QStringLiteral("<script>alert(\"x\")</script> & 'me'\r\nnext\nlast"));
    note->setFillMode(DisplayItem::NoFill);
    note->setFrameMode(0);
    QVariantMap options{{DisplayItemHtmlRepVeryBasic, true}};
    const QString html = note->htmlRepresentation(options);
    EXPECT_EQ(html.toStdString(),
              "<div style=\"position: absolute; left: 10.5px; top: 10.5px; width: 200.0px; height: 60.0px; \">"
              "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;me&#39;<br>next<br>last</div>\n");
    EXPECT_FALSE(options.contains(HtmlCreatedFilesKey)) << "no picture, no file";
}

TEST_F(ElementHtmlTest, APictureIsWrittenBesideThePageInTheExportsFormatAndLinked)
{
    Note *note = newNote(QStringLiteral("Caption"));
    QTemporaryDir folder;
    struct Case
    {
        int imageFormat;
        const char *link;
        const char *readerFormat;
    };
    for (const Case &format : {Case{0, "images/page_3_picture.png", "png"}, Case{1, "images/page_3_picture.gif", "gif"},
                               Case{7, "images/page_3_picture.jpg", "jpeg"}}) {
        QVariantMap options{{HtmlSavePathKey, folder.path()},
                            {HtmlImageFormatKey, format.imageFormat},
                            {HtmlImageLinkPathAndPrefixKey, QStringLiteral("images/page_3")},
                            {DisplayItemHtmlRepVeryBasic, true}};
        const QString html = NoteHtml::fragment(*note, redSquare(), options);
        EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"%1\" alt=\"\">Caption").arg(QLatin1String(format.link))))
            << html.toStdString();
        EXPECT_EQ(options.value(HtmlCreatedFilesKey).toStringList(), QStringList{QLatin1String(format.link)});
        QImageReader reader(folder.filePath(QLatin1String(format.link)));
        EXPECT_EQ(reader.format(), QByteArray(format.readerFormat));
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), QSize(30, 30)) << format.link;
        EXPECT_GT(qRed(back.pixel(15, 15)), 200);
    }
}

TEST_F(ElementHtmlTest, APictureThatCannotBeWrittenIsReportedAndNotLinked)
{
    Note *note = newNote(QStringLiteral("Caption"));
    QTemporaryDir folder;
    QFile blocker(folder.filePath(QStringLiteral("images")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the picture's folder should go";
    blocker.close();
    QVariantMap options{{HtmlSavePathKey, folder.path()},
                        {HtmlImageLinkPathAndPrefixKey, QStringLiteral("images/page")},
                        {HtmlCreatedFilesKey, QStringList{QStringLiteral("earlier.png")}}};
    const LogCapture log;
    const QString html = NoteHtml::fragment(*note, redSquare(), options);
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));
    EXPECT_TRUE(html.contains(QStringLiteral("Caption")));
    EXPECT_EQ(options.value(HtmlCreatedFilesKey).toStringList(), QStringList{QStringLiteral("earlier.png")});
    EXPECT_EQ(options.value(HtmlFailedFilesKey).toStringList(),
              QStringList{folder.filePath(QStringLiteral("images/page_picture.png"))});
    EXPECT_EQ(log.linesContaining(QStringLiteral("failed to write image")).size(), 1);
}

// A browser knows a family by its plain name, and falls back to a generic
// family it always has. Font names come from documents and imports and go
// inside a quoted style attribute: nothing of them may end the CSS string,
// the declaration or the tag.
TEST(HtmlTextTest, FontFamiliesAreNamedAsCssNamesThemAndCannotLeaveTheirQuotes)
{
    struct Case
    {
        QString family;
        const char *css;
        QFont::StyleHint hint = QFont::AnyStyle;
    };
    const Case cases[] = {
        {QStringLiteral("DejaVu Sans"), "'DejaVu Sans', sans-serif"},
        {QStringLiteral("DejaVu Serif"), "'DejaVu Serif', serif"},
        {QStringLiteral("DejaVu Sans Mono"), "'DejaVu Sans Mono', monospace"},
        {QStringLiteral("URW Bookman [urw]"), "'URW Bookman', serif"},
        {QStringLiteral("Nimbus Mono PS [UKWN]"), "'Nimbus Mono PS', monospace"},
        {QStringLiteral("Nimbus Roman"), "'Nimbus Roman', serif"},
        {QStringLiteral("C059"), "'C059', serif"},
        {QStringLiteral("URW Gothic"), "'URW Gothic', sans-serif"},
        {QStringLiteral("Some Face Not Installed"), "'Some Face Not Installed', serif", QFont::Serif},
        {QStringLiteral("Some Face Not Installed"), "'Some Face Not Installed', sans-serif"},
        {QString(), "sans-serif"},
        {QStringLiteral("\"; background:url(javascript:alert(1))"), "'background:url(javascript:alert(1))', sans-serif"},
        {QStringLiteral("Evil'><script>x</script>"), "'Evilscriptx/script', sans-serif"},
        {QStringLiteral("A&#39B \\27 C\nD"), "'A&amp;#39B 27 CD', sans-serif"},
    };
    for (const Case &test : cases) {
        QFont font;
        font.setFamily(test.family);
        font.setStyleHint(test.hint);
        EXPECT_EQ(cssFontFamilyValue(font).toStdString(), test.css) << test.family.toStdString();
    }

    QFont points(QStringLiteral("DejaVu Sans"));
    points.setPointSizeF(10.5);
    EXPECT_EQ(cssFontSizeValue(points), 10.5);
    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(14);
    EXPECT_EQ(cssFontSizeValue(pixels), 14) << "a pixel a point on our pages";
}

TEST_F(ElementHtmlTest, ALinkPrefixCannotLeaveTheExportFolder)
{
    EXPECT_EQ(WebPictureWriter::safeRelativePath(QStringLiteral("../../etc/x_picture.png")).toStdString(),
              "picture/picture/etc/x_picture.png");
    EXPECT_EQ(WebPictureWriter::safeRelativePath(QStringLiteral("/abs/.hidden")).toStdString(), "abs/hidden");
    Note *note = newNote(QString());
    QTemporaryDir folder;
    QVariantMap options{{HtmlSavePathKey, folder.filePath(QStringLiteral("site"))},
                        {HtmlImageLinkPathAndPrefixKey, QStringLiteral("../outside \"x\"")}};
    const QString html = NoteHtml::fragment(*note, redSquare(), options);
    const QString link = options.value(HtmlCreatedFilesKey).toStringList().value(0);
    EXPECT_EQ(link.toStdString(), "picture/outside \"x\"_picture.png");
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("site/") + link)));
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"picture/outside%20%22x%22_picture.png\" alt=\"\">"))) << html.toStdString();
}

} // namespace
