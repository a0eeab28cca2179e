/*
 * Checks where a line of text may go in a day cell whose room is cut up by obstacles. The
 * container answers a proposed line with the first free stretch at or below it and with what
 * remains to its right; the typesetter then chooses among such stretches by the width of the
 * line's first word. A null rectangle means that no room is left.
 */
#include "grids/text/OVTextContainer.h"
#include "grids/text/OVTypesetter.h"

#include <gtest/gtest.h>

namespace {

// A day cell 99.5 points wide and 40 high as the event titles see it: text
// 4 points in from either side, so its right edge falls between columns.
const QRectF TextRect(4, 0, 91.5, 40);
constexpr qreal LineHeight = 12;

OVTextContainer containerWith(const QList<QRectF> &obstacles)
{
    OVTextContainer container(TextRect.size());
    container.setLineFragmentPadding(0);
    container.setTextRect(TextRect);
    container.setObstacles(Region::fromRects(obstacles));
    return container;
}

QRectF lineAt(qreal y, qreal height = LineHeight)
{
    return QRectF(0, y, UnboundedLineWidth, height);
}

std::string describe(const QRectF &rect)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

} // namespace

// A fragment's left edge is rounded up and its right edge down to whole columns: 4 to 95.5 gives
// width 91. The remaining room keeps its fraction on the right, so after an obstacle ending at
// 50.5 it runs from 51 for 44.5 points.
TEST(ShapedTextContainerTest, LineFragments)
{
    const struct
    {
        const char *label;
        QList<QRectF> obstacles;
        QRectF proposed;
        QRectF fragment;
        QRectF remaining;
    } cases[] = {
        {"no obstacle: the whole columns of the band", {}, lineAt(0), {4, 0, 91, 12}, {}},
        {"obstacle at the left", {{0, 0, 30, 40}}, lineAt(0), {30, 0, 65, 12}, {}},
        {"obstacle at the right", {{60, 0, 40, 40}}, lineAt(0), {4, 0, 56, 12}, {}},
        {"obstacle in the middle: the rest is remaining", {{40.5, 0, 10, 40}}, lineAt(0), {4, 0, 36, 12},
         {51, 0, 44.5, 12}},
        {"band free over part of its height: 2-point steps", {{0, 10, 100, 10}}, lineAt(1), {4, 21, 91, 12}, {}},
        {"free above and below an obstacle thinner than the line", {{0, 10, 100, 5}}, lineAt(4), {4, 16, 91, 12}, {}},
        {"nothing free: 1-point steps, then 2", {{0, 10, 100, 10}}, lineAt(12.5, 5), {4, 21.5, 91, 5}, {}},
        {"proposed above all room", {{0, 0, 100, 20}}, lineAt(0), {4, 20, 91, 12}, {}},
        {"obstacle taller than the cell's room below", {{0, 30, 100, 10}}, lineAt(20), {}, {}},
        {"no room below", {}, lineAt(30), {}, {}},
        {"room narrower than a column", {{0, 0, 50, 40}, {50.5, 0, 50, 40}}, lineAt(0), {}, {}},
        {"proposed at the text's right edge", {}, QRectF(95.5, 0, 10, 12), {}, {}},
        {"proposed as wide as the text: no room left over", {}, QRectF(4, 0, 91.5, 12), {4, 0, 91, 12}, {}},
    };
    // A line moves down 1 point while its band is wholly blocked and 2 once part of it is free:
    // 12.5 goes by 1 to 15.5, then by 2 to 21.5, where steps of one size would stop at 20.5. A
    // line above all room goes straight to the room's top, 20.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const LineFragment fragment = containerWith(c.obstacles).lineFragmentRectForProposedRect(c.proposed);
        EXPECT_EQ(fragment.rect, c.fragment) << describe(fragment.rect);
        EXPECT_EQ(fragment.remaining, c.remaining) << describe(fragment.remaining);
    }
}

TEST(ShapedTextContainerTest, ObstaclesAndPadding)
{
    OVTextContainer container = containerWith({{40.5, 0, 10, 40}});
    container.addObstacle(Region(QRectF(0, 0, 20, 40)));
    EXPECT_EQ(container.lineFragmentRectForProposedRect(lineAt(0)).rect, QRectF(20, 0, 20, 12));
    container.removeObstacle(Region(QRectF(0, 0, 20, 40)));
    EXPECT_EQ(container.obstacleShape(), Region(QRectF(40.5, 0, 10, 40)));
    EXPECT_EQ(container.visibleShape(), Region(TextRect).subtracted(container.obstacleShape()));

    // Room narrower than the padding at both ends holds nothing.
    container.setObstacles(Region(QRectF(12.5, 0, 100, 40)));
    EXPECT_EQ(container.lineFragmentRectForProposedRect(lineAt(0)).rect, QRectF(4, 0, 8, 12));
    // Both ends need 5 points, 10 in all, and the room from 4 to 12.5 has 8 whole columns.
    container.setLineFragmentPadding(5);
    EXPECT_TRUE(container.lineFragmentRectForProposedRect(lineAt(0)).isNull());

    // So far down that a step no longer moves a line: no room, and an end.
    OVTextContainer far(QSizeF(100, 1e17));
    far.setObstacles(Region(QRectF(0, 1e16, 100, 1e16)));
    EXPECT_TRUE(far.lineFragmentRectForProposedRect(lineAt(1e16)).isNull());
}

// The middle obstacle is 20 points tall: the band below it is free across.
TEST(ShapedTextContainerTest, FirstWordMustFitItsFragment)
{
    const OVTextContainer container = containerWith({{40.5, 0, 10, 20}});
    const struct
    {
        const char *label;
        std::optional<qreal> firstWord;
        QRectF fragment;
    } cases[] = {
        {"fits the left part", 20, {4, 0, 36, 12}},
        {"no word at the line's start", std::nullopt, {4, 0, 36, 12}},
        {"within 2 points of the left part: the right part", 34, {51, 0, 44, 12}},
        {"too wide for both parts: below the obstacle", 50, {4, 24, 91, 12}},
        {"wider than the container: broken on the first free band", 200, {4, 24, 91, 12}},
    };
    // 34 leaves just 2 points of the left part's 36, which is too little, so the line takes the
    // right part. A word of 50 fits neither part; at y 12 the obstacle, 20 tall, is still in the
    // way, so the line lands at 24.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        int asked = 0;
        const LineFragment fragment = OVTypesetter().getLineFragmentRect(container, lineAt(0), [&] {
            ++asked;
            return c.firstWord;
        });
        EXPECT_EQ(fragment.rect, c.fragment) << describe(fragment.rect);
        // The width is measured once, however many stretches are tried with it.
        EXPECT_EQ(asked, 1);
    }
    // A fragment as wide as the container is taken without measuring.
    int asked = 0;
    OVTypesetter().getLineFragmentRect(container, lineAt(24), [&] {
        ++asked;
        return std::optional<qreal>(200);
    });
    EXPECT_EQ(asked, 0);
}
