#include "grids/text/OVTextContainer.h"
#include "grids/text/OVTypesetter.h"
#include "grids/text/TextContainer.h"
#include "grids/text/TextLayoutManager.h"
#include "grids/text/Typesetter.h"
#include "platform/text/PageResolution.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace {

const QFont SmallFont(QStringLiteral("DejaVu Sans"), 9);
const QFont LargeFont(QStringLiteral("DejaVu Sans"), 24);

qreal fontLineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font, pageMeasuringDevice());
    return metrics.ascent() + metrics.descent() + metrics.leading();
}

AttributedString inFont(const QString &text, const QFont &font)
{
    return AttributedString(text, {{FontAttributeName, font}});
}

// A shaped container of 100 by `height` points with no padding, as event
// titles have it.
OVTextContainer layoutContainerWith(const QList<QRectF> &obstacles, qreal height = 60)
{
    OVTextContainer container(QSizeF(100, height));
    container.setLineFragmentPadding(0);
    container.setObstacles(Region::fromRects(obstacles));
    return container;
}

} // namespace

TEST(TextLayoutManagerTest, LinesShareABandBesideAnObstacle)
{
    TextLayoutManager manager(inFont(QStringLiteral("Tea at the old mill with friends"), SmallFont), SmallFont);
    manager.layOut(layoutContainerWith({{45, 0, 10, 25}}), OVTypesetter());
    const QList<QRectF> lines = manager.lineRects();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].topLeft(), QPointF(0, 0));
    EXPECT_EQ(lines[1].topLeft(), QPointF(55, 0));
    EXPECT_LE(lines[0].right(), 45);
    EXPECT_EQ(lines[2].left(), 0);
    EXPECT_NEAR(lines[2].top(), fontLineHeight(SmallFont), 0.01);
    EXPECT_TRUE(manager.heldAllText());
    EXPECT_EQ(manager.usedRect(), std::accumulate(lines.begin(), lines.end(), QRectF(), std::bit_or<QRectF>()));
}

// A line is first proposed as tall as the font it starts in; one that comes
// out taller asks again, and here must pass below a thin obstacle, in 2-point
// steps from the top.
TEST(TextLayoutManagerTest, ALineTallerThanProposedAsksAgain)
{
    AttributedString text = inFont(QStringLiteral("a"), SmallFont);
    text.append(inFont(QStringLiteral("B"), LargeFont));
    TextLayoutManager manager(text, SmallFont);
    manager.layOut(layoutContainerWith({{0, 12, 100, 5}}), OVTypesetter());
    ASSERT_EQ(manager.lineRects().size(), 1);
    EXPECT_EQ(manager.lineRects()[0].top(), 18);
    EXPECT_NEAR(manager.lineRects()[0].height(), fontLineHeight(LargeFont), 0.01);

    // No room for it below: the text is left over.
    manager.layOut(layoutContainerWith({{0, 12, 100, 5}}, 40), OVTypesetter());
    EXPECT_TRUE(manager.lineRects().isEmpty());
    EXPECT_TRUE(manager.usedRect().isNull());
    EXPECT_FALSE(manager.heldAllText());
}

TEST(TextLayoutManagerTest, ParagraphBreaksAndMarkersAsTheTokenViewsHaveThem)
{
    // A marker takes no room; a paragraph break ends the line.
    TextLayoutManager plain(inFont(QStringLiteral("Birthday"), SmallFont), SmallFont);
    TextLayoutManager marked(inFont(QStringLiteral("Birth\u0001day"), SmallFont), SmallFont);
    TextLayoutManager broken(inFont(QStringLiteral("Birth\nday"), SmallFont), SmallFont);
    for (TextLayoutManager *manager : {&plain, &marked, &broken})
        manager->layOut(layoutContainerWith({}), OVTypesetter());
    EXPECT_EQ(plain.lineRects().size(), 1);
    EXPECT_NEAR(marked.usedRect().width(), plain.usedRect().width(), 1.0);
    EXPECT_EQ(broken.lineRects().size(), 2);
}

TEST(TextLayoutManagerTest, ATruncatingParagraphIsOneLineShortenedWithAnEllipsisWhereItsModeCuts)
{
    const auto paragraph = [](const QString &text, LineBreakMode mode) {
        AttributedString styled = inFont(text, SmallFont);
        styled.setAttribute(QVariant::fromValue(ParagraphStyle{TextAlignment::Center, mode}), ParagraphStyleAttributeName);
        return styled;
    };
    const QString wednesday = QStringLiteral("Wednesday");
    const qreal whole = QFontMetricsF(SmallFont, pageMeasuringDevice()).horizontalAdvance(wednesday);
    const QChar ellipsis(0x2026);
    const struct
    {
        const char *name;
        LineBreakMode mode;
        qreal width;
        std::function<bool(const QString &)> shows;
    } cases[] = {
        {"the end cut", LineBreakMode::TruncatingTail, whole * 0.6,
         [&](const QString &line) { return line.startsWith(QStringLiteral("We")) && line.endsWith(ellipsis); }},
        {"the start cut", LineBreakMode::TruncatingHead, whole * 0.6,
         [&](const QString &line) { return line.startsWith(ellipsis) && line.endsWith(QStringLiteral("ay")); }},
        {"the middle cut", LineBreakMode::TruncatingMiddle, whole * 0.6,
         [&](const QString &line) {
             return line.startsWith(u'W') && line.endsWith(u'y') && line.count(ellipsis) == 1;
         }},
        {"room enough", LineBreakMode::TruncatingTail, whole + 2, [&](const QString &line) { return line == wednesday; }},
        {"no room for a letter", LineBreakMode::TruncatingTail, 8,
         [&](const QString &line) { return line == QString(ellipsis); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutManager manager(paragraph(wednesday, c.mode), SmallFont);
        TextContainer container(QSizeF(c.width, 40));
        container.setLineFragmentPadding(0);
        manager.layOut(container, Typesetter());
        ASSERT_EQ(manager.lineTexts().size(), 1);
        const QString line = manager.lineTexts().first();
        EXPECT_TRUE(c.shows(line)) << line.toStdString();
        EXPECT_TRUE(manager.heldAllText());
        EXPECT_LE(manager.usedRect().width(), c.width);
    }

    // As much as fits: one letter more would not.
    const QFontMetricsF metrics(SmallFont, pageMeasuringDevice());
    for (const LineBreakMode mode : {LineBreakMode::TruncatingTail, LineBreakMode::TruncatingHead})
        for (const qreal width : {whole * 0.3, whole * 0.6, whole * 0.9}) {
            TextLayoutManager manager(paragraph(wednesday, mode), SmallFont);
            TextContainer container(QSizeF(width, 40));
            container.setLineFragmentPadding(0);
            manager.layOut(container, Typesetter());
            const qsizetype kept = manager.lineTexts().first().size() - 1;
            const QString oneMore = mode == LineBreakMode::TruncatingTail ? wednesday.left(kept + 1) + ellipsis
                                                                          : ellipsis + wednesday.right(kept + 1);
            EXPECT_GT(metrics.horizontalAdvance(oneMore), width) << oneMore.toStdString();
        }

    // The next paragraph wraps as ever.
    AttributedString two = paragraph(QStringLiteral("Wednesday afternoon\n"), LineBreakMode::TruncatingTail);
    two.append(inFont(QStringLiteral("tea with friends"), SmallFont));
    TextLayoutManager manager(two, SmallFont);
    TextContainer container(QSizeF(whole, 60));
    container.setLineFragmentPadding(0);
    manager.layOut(container, Typesetter());
    const QStringList lines = manager.lineTexts();
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].endsWith(ellipsis));
    EXPECT_EQ(lines[1].trimmed() + u' ' + lines[2].trimmed(), QStringLiteral("tea with friends"));
}

// Text the container cannot take whole ends, when asked, in an ellipsis on
// its last line: as much of that line's paragraph as fits before it, without
// the space the cut falls on; unasked, or when all fits, the lines are as laid.
TEST(TextLayoutManagerTest, TextCutShortEndsItsLastLineInAnEllipsisWhenAsked)
{
    const QChar ellipsis(0x2026);
    const qreal line = fontLineHeight(SmallFont);
    const struct
    {
        const char *name;
        QString text;
        qreal height;
        TextLayoutManager::CutText cut;
        QStringList lines;
    } cases[] = {
        {"two lines of three", QStringLiteral("Early May bank holiday picnic by the old river mill"), 2 * line + 1,
         TextLayoutManager::CutText::EndsInEllipsis, {}},
        {"a word wider than the line", QStringLiteral("Dinner Kaesekuchenbackwettbewerb"), line + 1,
         TextLayoutManager::CutText::EndsInEllipsis, {}},
        {"the next paragraph left out", QStringLiteral("Picnic\nby the mill"), line + 1,
         TextLayoutManager::CutText::EndsInEllipsis, {QStringLiteral("Picnic") + ellipsis}},
        {"unasked", QStringLiteral("Picnic\nby the mill"), line + 1, TextLayoutManager::CutText::Unmarked,
         {QStringLiteral("Picnic")}},
        {"all of it fits", QStringLiteral("Picnic\nby the mill"), 3 * line, TextLayoutManager::CutText::EndsInEllipsis,
         {QStringLiteral("Picnic"), QStringLiteral("by the mill")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutManager manager(inFont(c.text, SmallFont), SmallFont);
        manager.layOut(layoutContainerWith({}, c.height), OVTypesetter(), c.cut);
        const QStringList lines = manager.lineTexts();
        ASSERT_FALSE(lines.isEmpty());
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines) << lines.join(u'|').toStdString();
        }
        const bool cut = c.cut == TextLayoutManager::CutText::EndsInEllipsis && !manager.heldAllText();
        EXPECT_EQ(lines.last().endsWith(ellipsis), cut) << lines.last().toStdString();
        if (!cut)
            continue;
        // The last line shows more of its paragraph than it was laid out
        // with, or as much less as the ellipsis needs; never a space before it.
        const QString shown = lines.last().chopped(1);
        EXPECT_TRUE(c.text.contains(shown)) << shown.toStdString();
        EXPECT_FALSE(shown.endsWith(u' '));
        EXPECT_LE(manager.lineRects().last().right(), 100);
        EXPECT_EQ(manager.usedRect(),
                  std::accumulate(manager.lineRects().begin(), manager.lineRects().end(), QRectF(), std::bit_or<QRectF>()));
    }
}

// A layout cut to a shorter container is what laying the text out there
// gives, at every height: the lines, their rectangles, the ellipsis ending
// the last one kept, whether all the text fitted. The titles here flow
// around a day number and a bar, start a line in a taller font, break a
// paragraph, truncate one and leave an empty one.
TEST(TextLayoutManagerTest, ALayoutCutShortIsTheLayoutOfTheShorterContainer)
{
    AttributedString tallLine = inFont(QStringLiteral("Tea at the "), SmallFont);
    tallLine.append(inFont(QStringLiteral("old"), LargeFont));
    tallLine.append(inFont(QStringLiteral(" mill with friends and family, then a walk"), SmallFont));
    AttributedString truncated = inFont(QStringLiteral("Wednesday afternoon tea by the river\n"), SmallFont);
    truncated.setAttribute(QVariant::fromValue(ParagraphStyle{TextAlignment::Left, LineBreakMode::TruncatingTail}),
                           ParagraphStyleAttributeName);
    truncated.append(inFont(QStringLiteral("with friends from the choir and the book club"), SmallFont));
    const struct
    {
        const char *name;
        AttributedString text;
        QList<QRectF> obstacles;
    } cases[] = {
        {"words around a day number and a bar",
         inFont(QStringLiteral("Catch-up on garden project (Emil Yilmaz): call if running late, reference 3008-35"),
                SmallFont),
         {{0, 0, 14, 11}, {0, 30.5, 100, 9}}},
        {"a line in a taller font", tallLine, {{0, 0, 14, 11}}},
        {"paragraphs", inFont(QStringLiteral("Picnic\nby the old mill\n\nbring a rug"), SmallFont), {}},
        {"a truncating paragraph", truncated, {{80, 0, 20, 11}}},
        {"a word wider than the line", inFont(QStringLiteral("Kaesekuchenbackwettbewerb finals"), LargeFont), {}},
        {"empty", inFont(QString(), SmallFont), {{0, 0, 14, 11}}},
    };
    constexpr qreal WholeHeight = 70;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutManager whole(c.text, SmallFont);
        whole.layOut(layoutContainerWith(c.obstacles, WholeHeight), OVTypesetter(),
                     TextLayoutManager::CutText::EndsInEllipsis);
        for (qreal height = 0; height <= WholeHeight; height += 0.25) {
            SCOPED_TRACE(height);
            const TextLayoutManager cut(whole, height);
            TextLayoutManager laidOut(c.text, SmallFont);
            laidOut.layOut(layoutContainerWith(c.obstacles, height), OVTypesetter(),
                           TextLayoutManager::CutText::EndsInEllipsis);
            ASSERT_EQ(cut.lineRects(), laidOut.lineRects());
            ASSERT_EQ(cut.usedRect(), laidOut.usedRect());
            ASSERT_EQ(cut.lineTexts(), laidOut.lineTexts());
            ASSERT_EQ(cut.heldAllText(), laidOut.heldAllText());
            ASSERT_EQ(cut.showsText(), laidOut.showsText());
            ASSERT_EQ(cut.linesWithin(height), cut.lineRects().size());
        }
    }

    // The whole laid out again leaves what was cut from it as it was.
    TextLayoutManager whole(inFont(QStringLiteral("Picnic by the old mill"), SmallFont), SmallFont);
    whole.layOut(layoutContainerWith({}, WholeHeight), OVTypesetter());
    const TextLayoutManager cut(whole, WholeHeight);
    const QStringList before = cut.lineTexts();
    whole.layOut(layoutContainerWith({{30, 0, 70, WholeHeight}}, WholeHeight), OVTypesetter());
    EXPECT_NE(whole.lineTexts(), before);
    EXPECT_EQ(cut.lineTexts(), before);
}
