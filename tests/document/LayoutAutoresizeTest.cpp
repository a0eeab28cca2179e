#include "LayoutFixture.h"

#include "support/OneUndoStep.h"
#include "support/StoredValues.h"

namespace {

QRectF sides(const DisplayItem &item)
{
    return item.geometry().visBounds();
}

void placeAt(DisplayItem &item, const QRectF &rect)
{
    ElementGeometry &geometry = item.geometry();
    geometry.setBasePoint(rect.topLeft(), 0);
    geometry.setBasePoint(rect.topRight(), 2);
    geometry.setBasePoint(rect.bottomRight(), 4);
    geometry.setBasePoint(rect.bottomLeft(), 6);
}

} // namespace

class LayoutAutoresizeTest : public LayoutTest
{
protected:
    // An element on the page with `flags`, its unrotated corners on `rect`.
    DisplayItem *elementAt(const QRectF &rect, int flags)
    {
        DisplayItem *item = newElement();
        item->setAutoresizeFlags(flags);
        placeAt(*item, rect);
        return item;
    }

    std::string pageSnapshot() const
    {
        QStringList lines = storedValueLines(*layout, CalendarLayout::keys());
        for (const DisplayItem *item : layout->displayItems())
            lines << storedValueLines(*item, DisplayItem::keys());
        lines.sort();
        return lines.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(LayoutAutoresizeTest, APageGoingFrom600To700PointsWideMovesAndStretchesEachElementByItsFlags)
{
    layout->setWidth(600);
    const QRectF box(QPointF(100.5, 10.5), QPointF(200.5, 110.5));
    const struct
    {
        int horizontalField;
        float left;
        float right;
    } table[] = {
        {DisplayItem::RightMarginFlexible, 100.5, 200.5},
        {DisplayItem::LeftMarginFlexible, 200.5, 300.5},
        {DisplayItem::WidthFlexible, 100.5, 300.5},
        // The centre keeps its fraction: 700 * 150.5 / 600 = 175.58.
        {DisplayItem::LeftMarginFlexible | DisplayItem::RightMarginFlexible, 125.5, 225.5},
        // Moved by 100 * 100.5 / 600 = 16.75, then stretched by the rest.
        {DisplayItem::LeftMarginFlexible | DisplayItem::WidthFlexible, 117.5, 300.5},
        // Stretched by 100 less the right margin's share of it, 66.58.
        {DisplayItem::WidthFlexible | DisplayItem::RightMarginFlexible, 100.5, 233.5},
        {DisplayItem::LeftMarginFlexible | DisplayItem::WidthFlexible | DisplayItem::RightMarginFlexible, 117.5, 234.5},
    };
    QList<DisplayItem *> items;
    for (const auto &row : table)
        items << elementAt(box, row.horizontalField | DisplayItem::BottomMarginFlexible);
    settle();
    const std::string before = pageSnapshot();

    layout->setWidth(700);
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(table[i].horizontalField);
        EXPECT_FLOAT_EQ(items[i]->geometry().basePointXf(0), table[i].left);
        EXPECT_FLOAT_EQ(items[i]->geometry().basePointXf(2), table[i].right);
        EXPECT_FLOAT_EQ(items[i]->geometry().basePointYf(0), 10.5f) << "the height did not change";
        EXPECT_FLOAT_EQ(items[i]->geometry().basePointYf(4), 110.5f);
    }
    expectOneUndoStep(*undo(), [this] { return pageSnapshot(); }, before, "CalendarLayoutWidthActionName");
}

TEST_F(LayoutAutoresizeTest, EachDirectionFollowsItsOwnExtentAndALockedElementStaysUnlessItsLockAllowsIt)
{
    layout->setWidth(600);
    layout->setHeight(800);
    const QRectF box(QPointF(100.5, 100.5), QPointF(200.5, 200.5));
    DisplayItem *moving = elementAt(box, DisplayItem::LeftMarginFlexible | DisplayItem::BottomMarginFlexible);
    DisplayItem *growing = elementAt(box, DisplayItem::RightMarginFlexible | DisplayItem::HeightFlexible);
    DisplayItem *locked = elementAt(box, DisplayItem::LeftMarginFlexible | DisplayItem::TopMarginFlexible);
    locked->setLocked(true);
    DisplayItem *allowed = elementAt(box, DisplayItem::LeftMarginFlexible | DisplayItem::TopMarginFlexible);
    allowed->setLocked(true);
    allowed->setAutoresizeLockOverride(true);

    layout->setHeight(900);
    EXPECT_EQ(sides(*moving), box) << "only the width moves it";
    EXPECT_EQ(sides(*growing), box.adjusted(0, 0, 0, 100));
    layout->setWidth(650);
    EXPECT_EQ(sides(*moving), box.translated(50, 0));
    EXPECT_EQ(sides(*growing), box.adjusted(0, 0, 0, 100));
    EXPECT_EQ(sides(*locked), box);
    EXPECT_EQ(sides(*allowed), box.translated(50, 100));
}

TEST_F(LayoutAutoresizeTest, MarginsAreMeasuredOnTheTurnedOutlineAndOffThePageTheyTakeNoShare)
{
    layout->setWidth(600);
    // 120 by 60 turned upright: 60 wide on the page, from 140.5 to 200.5.
    DisplayItem *turned = elementAt(QRectF(QPointF(110.5, 100.5), QPointF(230.5, 160.5)),
                                    DisplayItem::WidthFlexible | DisplayItem::BottomMarginFlexible);
    turned->setRotation(90);
    const QRectF before = sides(*turned);
    ASSERT_NEAR(before.left(), 140.5, 1e-3);
    // Half off the page on the left: no left share, the whole change stretches it.
    DisplayItem *hanging = elementAt(QRectF(QPointF(-50.5, 10.5), QPointF(49.5, 110.5)),
                                     DisplayItem::LeftMarginFlexible | DisplayItem::WidthFlexible
                                         | DisplayItem::BottomMarginFlexible);
    // Its centre off the page: it keeps its place.
    DisplayItem *outside = elementAt(QRectF(QPointF(-150.5, 10.5), QPointF(-50.5, 110.5)),
                                     DisplayItem::LeftMarginFlexible | DisplayItem::RightMarginFlexible
                                         | DisplayItem::BottomMarginFlexible);

    layout->setWidth(700);
    EXPECT_NEAR(sides(*turned).left(), before.left(), 1) << "grown by the handle rightmost on the page";
    EXPECT_NEAR(sides(*turned).right(), before.right() + 100, 1);
    EXPECT_EQ(turned->height(), 160) << "its own height lies across the page";
    EXPECT_FLOAT_EQ(hanging->geometry().basePointXf(0), -50.5f);
    EXPECT_FLOAT_EQ(hanging->geometry().basePointXf(2), 149.5f);
    EXPECT_FLOAT_EQ(outside->geometry().basePointXf(0), -150.5f);

    // From no page at all, the whole change goes to the size.
    layout->setWidth(0);
    settle();
    DisplayItem *fromNothing = elementAt(QRectF(QPointF(0.5, 0.5), QPointF(10.5, 10.5)),
                                         DisplayItem::LeftMarginFlexible | DisplayItem::WidthFlexible
                                             | DisplayItem::RightMarginFlexible | DisplayItem::BottomMarginFlexible);
    layout->setWidth(100);
    EXPECT_FLOAT_EQ(fromNothing->geometry().basePointXf(0), 0.5f);
    EXPECT_FLOAT_EQ(fromNothing->geometry().basePointXf(2), 110.5f);
}
