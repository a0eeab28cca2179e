/*
 * Builds small attributed strings, edits, measures, compares and truncates them, and checks the
 * outcome against literal runs or against widths and heights taken directly from Qt's font
 * metrics. Text is treated as a sequence of runs, each a length plus an attribute map, and the
 * helpers supply fonts, a fixed-size attachment and a ten-character sample with two runs. The
 * tests share no mutable state, so they can run in any order. Font metrics and the primary screen
 * need a QGuiApplication to exist before the tests run.
 */
#include "platform/text/AttributedString.h"
#include "platform/text/PageResolution.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextConstants.h"
#include "support/DejaVuSans.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Qt substitutes another family when the requested one is unavailable, so the checks against the
// DejaVu Sans ascent and descent depend on that font being loaded.
QFont dejaVu(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"), pointSize);
    font.setBold(bold);
    return font;
}

AttributedString::Attributes fontAttributes(const QFont &font)
{
    return {{FontAttributeName, font}};
}

// The cell ignores the font it is given, so its 30 by 40 size can be told apart from any text
// measurement. Two instances differ only in identity, having the same kind name and no properties.
class BoxAttachment : public TextAttachment
{
public:
    QString kindName() const override { return QStringLiteral("box"); }
    QVariantMap archivedProperties() const override { return {}; }
    QSizeF cellSize(const QFont &) const override { return {30, 40}; }
};

// "Plain " in regular, "Bold" in bold, both DejaVu Sans 12.
AttributedString plainThenBold()
{
    AttributedString text(QStringLiteral("Plain "), fontAttributes(dejaVu(12)));
    text.append(AttributedString(QStringLiteral("Bold"), fontAttributes(dejaVu(12, true))));
    return text;
}

} // namespace

TEST(AttributedString, EditingKeepsRunsMergedAndInsertedTextTakesNeighbouringAttributes)
{
    const QVariantMap red{{ForegroundColorAttributeName, QColor(Qt::red)}};
    const QVariantMap blue{{ForegroundColorAttributeName, QColor(Qt::blue)}};
    AttributedString text(QStringLiteral("abc"), red);
    text.append(AttributedString(QStringLiteral("XY"), blue));
    text.append(AttributedString(QStringLiteral("def"), red));
    ASSERT_EQ(text.runs().size(), 3);

    // Removing "XY" brings two red runs together. They must merge into one run of 6, because runs
    // are compared directly and a leftover 3 + 3 split would fail.
    text.deleteCharacters({3, 2});
    EXPECT_EQ(text.string(), QStringLiteral("abcdef"));
    EXPECT_EQ(text.runs(), (QList<AttributedString::Run>{{6, red}}));

    // Text added at the end has only a left neighbour and text inserted at 0 only a right one, so
    // both new characters become red and the whole stays a single run.
    text.appendString(QStringLiteral("!"));
    text.replaceCharacters({0, 0}, QStringLiteral(">"));
    EXPECT_EQ(text, AttributedString(QStringLiteral(">abcdef!"), red));

    // Ranges are location and length: in ">abcdef!" this colours "bc", at indexes 2 and 3. Asking
    // at index 3 must report the whole run from its start at 2, not from the index asked about.
    text.addAttributes(blue, {2, 2});
    TextRange range;
    EXPECT_EQ(text.attributesAt(3, &range), blue);
    EXPECT_EQ(range, (TextRange{2, 2}));
    text.replaceCharacters({2, 2}, QStringLiteral("ZZZ")); // takes the first replaced character's style
    EXPECT_EQ(text.attributesAt(4, &range), blue);
    EXPECT_EQ(range, (TextRange{2, 3}));
    // The text is now ">aZZZdef!", so three characters from index 1 give a red "a" and a blue
    // "ZZ". Out-of-range requests are tolerated: the oversized range is clamped to the text, and
    // an index past the end yields no attributes.
    EXPECT_EQ(text.substring({1, 3}).runs(), (QList<AttributedString::Run>{{1, red}, {2, blue}}));
    EXPECT_EQ(text.substring({-5, 100}), text);
    EXPECT_TRUE(text.attributesAt(99).isEmpty());
}

TEST(AttributedString, SetAttributeWithNullRemovesItAndWithAValueAddsItOverTheWholeText)
{
    AttributedString text = plainThenBold();
    text.setAttribute(QColor(Qt::green), ForegroundColorAttributeName);
    // Index 0 lies in the regular run and 7 in the bold one. The colour must reach both without
    // displacing their fonts, which still keep the two runs apart.
    for (int index : {0, 7}) {
        EXPECT_EQ(text.attributeAt(ForegroundColorAttributeName, index).value<QColor>(), QColor(Qt::green));
        EXPECT_TRUE(text.attributeAt(FontAttributeName, index).isValid());
    }
    EXPECT_EQ(text.runs().size(), 2);

    // The fonts were the only difference between the runs, so removing them leaves one green run
    // of 10 characters.
    text.setAttribute(QVariant(), FontAttributeName);
    EXPECT_EQ(text.runs(), (QList<AttributedString::Run>{{10, {{ForegroundColorAttributeName, QColor(Qt::green)}}}}));
}

TEST(AttributedString, NeighbouringAttachmentsStayApartEvenWhenOtherwiseAlike)
{
    auto first = std::make_shared<BoxAttachment>();
    AttributedString text = AttributedString::attributedStringWithAttachment(QVariant::fromValue<TextAttachmentPointer>(first));
    text.append(AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<BoxAttachment>())));
    EXPECT_EQ(text.string(), AttributedString::attachmentCharacterString().repeated(2));
    ASSERT_EQ(text.runs().size(), 2);
    EXPECT_EQ(text.attributeAt(AttachmentAttributeName, 0).value<TextAttachmentPointer>(), first);

    // The cell's room is what the text measures, not a glyph for U+FFFC.
    EXPECT_EQ(text.size(), QSizeF(60, 40));
}

TEST(AttributedString, SizeMeasuresEachRunInItsFontAndStacksLines)
{
    const auto onPage = [](const QFont &font) { return QFontMetricsF(font, pageMeasuringDevice()); };
    const AttributedString text = plainThenBold();
    // The width is the sum of the two pieces, each measured in its own font. Measuring all ten
    // characters in one font would give a different total.
    const qreal expectedWidth = onPage(dejaVu(12)).horizontalAdvance(QStringLiteral("Plain "))
        + onPage(dejaVu(12, true)).horizontalAdvance(QStringLiteral("Bold"));
    EXPECT_DOUBLE_EQ(text.size().width(), expectedWidth);
    EXPECT_DOUBLE_EQ(text.size().height(), onPage(dejaVu(12)).height());

    AttributedString twoLines(QStringLiteral("Plain\nPlain"), fontAttributes(dejaVu(12)));
    EXPECT_DOUBLE_EQ(twoLines.size().height(), 2 * onPage(dejaVu(12)).height());
    EXPECT_EQ(AttributedString().size(), QSizeF(0, 0));
}

TEST(AttributedString, APageMeasuresInPointsAndAWidgetInTheScreensPixels)
{
    const AttributedString text = plainThenBold();
    EXPECT_NEAR(text.size().height(), 12 * (DejaVuSansAscent + DejaVuSansDescent), 0.1) << "a 12-point line is 14 points tall on a page";

    const qreal screenDpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    const QSizeF onScreen = text.size(AttributedString::Measure::OnScreen);
    EXPECT_DOUBLE_EQ(onScreen.height(), QFontMetricsF(dejaVu(12)).height());
    // The same text measured both ways should differ by the ratio of the two resolutions. Width is
    // allowed a looser tolerance than height.
    EXPECT_NEAR(text.size().height() / onScreen.height(), PagePointsPerInch / screenDpi, 0.01);
    EXPECT_NEAR(text.size().width() / onScreen.width(), PagePointsPerInch / screenDpi, 0.03);

    // What fits on a page can be too wide for a widget.
    const qreal pageWidth = text.size().width();
    EXPECT_EQ(text.attributedStringTruncatedToWidth(pageWidth), text);
    // This relies on the screen having more pixels per inch than the page has points, which makes
    // the same text numerically wider on screen than the limit taken from the page.
    EXPECT_NE(text.attributedStringTruncatedToWidth(pageWidth, QStringLiteral("..."), 1,
                                                   AttributedString::Measure::OnScreen),
              text);
}

TEST(AttributedString, HyperlinkAndComparisonByPlainText)
{
    const AttributedString link = AttributedString::hyperlinkFromString(QStringLiteral("site"), QUrl(QStringLiteral("https://example.org/a b")));
    // The address is stored as a percent-encoded string rather than a QUrl, so the space becomes
    // %20.
    EXPECT_EQ(link.attributesAt(3), (AttributedString::Attributes{
        {LinkAttributeName, QStringLiteral("https://example.org/a%20b")},
        {ForegroundColorAttributeName, QColor(0, 0, 255)},
        {UnderlineStyleAttributeName, 1},
    }));
    EXPECT_EQ(AttributedString(QStringLiteral("apple")).caseInsensitiveCompare(link), -1);
    // Only characters count: a different case and an added font still compare equal. A longer text
    // sorts after its own prefix, so "site" against "Sit" gives 1.
    EXPECT_EQ(link.caseInsensitiveCompare(AttributedString(QStringLiteral("SITE"), fontAttributes(dejaVu(9)))), 0);
    EXPECT_EQ(link.caseInsensitiveCompare(AttributedString(QStringLiteral("Sit"))), 1);
}

TEST(AttributedString, TruncationGivesEmptyTextForNoRoomAndTheReceiverWhenItFits)
{
    const AttributedString text = plainThenBold();
    const qreal fullWidth = text.size().width();
    EXPECT_TRUE(AttributedString().attributedStringTruncatedToWidth(0).isEmpty());
    EXPECT_TRUE(text.attributedStringTruncatedToWidth(-3).isEmpty());
    for (int location : {0, 1, 7}) {
        const AttributedString same = text.attributedStringTruncatedToWidth(fullWidth, QStringLiteral("..."), location);
        EXPECT_EQ(same, text);
        // Equal buffer addresses show that the result shares the receiver's string data, which
        // comparing contents alone could not prove.
        EXPECT_EQ(same.string().constData(), text.string().constData()) << "a fitting text is not copied";
    }
    // An unknown location leaves even a text that is too wide alone.
    EXPECT_EQ(text.attributedStringTruncatedToWidth(fullWidth / 2, QStringLiteral("..."), 2), text);
    // Not even the first character and the ellipsis fit.
    EXPECT_TRUE(text.attributedStringTruncatedToWidth(1).isEmpty());
}

TEST(AttributedString, TruncationKeepsTheLongestFittingPartAndStylesTheEllipsisLikeItsNeighbour)
{
    const AttributedString text = plainThenBold();
    const QString ellipsis = QStringLiteral("...");
    // One unit less than the full width forces a cut while leaving room for most of the text.
    const qreal width = text.size().width() - 1;

    const AttributedString atEnd = text.attributedStringTruncatedToWidth(width);
    const int keptAtEnd = atEnd.length() - 3;
    EXPECT_EQ(atEnd.string(), text.string().left(keptAtEnd) + ellipsis);
    // "Plain " takes 6 characters, so keeping more than 6 means the cut falls inside "Bold" and
    // the ellipsis must be bold.
    EXPECT_GT(keptAtEnd, 6) << "part of the bold word is kept";
    EXPECT_LE(atEnd.size().width(), width);
    EXPECT_EQ(atEnd.attributesAt(atEnd.length() - 1), fontAttributes(dejaVu(12, true)));
    // One more kept character would not have fitted.
    AttributedString longer = text.substring({0, keptAtEnd + 1});
    // The appended dots take the style of the last kept character, as in the truncated result, so
    // the two widths are comparable.
    longer.appendString(ellipsis);
    EXPECT_GT(longer.size().width(), width);

    const AttributedString atStart = text.attributedStringTruncatedToWidth(width, ellipsis, 0);
    const int keptAtStart = atStart.length() - 3;
    EXPECT_EQ(atStart.string(), ellipsis + text.string().right(keptAtStart));
    EXPECT_GT(keptAtStart, 4) << "part of the plain word is kept";
    EXPECT_EQ(atStart.attributesAt(0), fontAttributes(dejaVu(12)));

    // The limit is the width of "Plain " plus 12, which leaves only bold letters after the dots.
    // The ellipsis therefore takes its font from the first character kept, not from the start of
    // the original text.
    const AttributedString boldCut = text.attributedStringTruncatedToWidth(text.substring({0, 6}).size().width() + 12, ellipsis, 0);
    EXPECT_EQ(boldCut.attributesAt(0), fontAttributes(dejaVu(12, true))) << boldCut.string().toStdString();
}
