/*
 * Tests a grid of captioned pictures whose items and selection live in an ItemArrayController. The
 * fixture puts the grid in a scroll area without frame or scroll bars, so the column count follows
 * from the area's width alone. Clicks and keys go to the view and are checked through the
 * controller's selection, the scroll bar or the notices posted. Drawing is checked by pixels at
 * places worked out from cells of 156 x 180.
 */
#include "platform/notify/NotificationCenter.h"
#include "support/GeometryPrinting.h"
#include "support/RenderOutput.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/icongrid/ItemArrayController.h"
#include "widgets/icongrid/KWIconGridView.h"

#include <QBuffer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qsizetype NoSelection = ItemArrayController::NoSelection;

QImage solidPicture(const QSize &size, const QColor &color)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return picture;
}

// The default picture is smaller than the 120-point picture box, so it is not shrunk.
QVariantMap item(const QString &title, const QImage &picture = solidPicture(QSize(60, 60), Qt::darkGreen))
{
    return {{KWGridItemTitleKey, title}, {KWGridItemPreviewImageKey, picture}};
}

QList<QVariantMap> items(qsizetype count)
{
    QList<QVariantMap> list;
    for (qsizetype i = 0; i < count; ++i)
        list.append(item(QStringLiteral("Template %1").arg(i)));
    return list;
}

// A grid of `count` items in a scroll area whose visible part is
// `visible` (no frame, no scroll bars taking room).
struct IconGrid {
    // The default width holds three columns of 156 with 20 to spare.
    explicit IconGrid(qsizetype count, const QSize &visible = QSize(3 * 156 + 20, 400))
    {
        controller.setContent(items(count));
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view = new KWIconGridView(controller);
        // The area takes ownership of the view here; the `view` member is a plain pointer to it.
        area.setWidget(view);
        area.resize(visible);
        area.show();
    }

    QImage render(const QString &name) const
    {
        QImage picture(view->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        view->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        keepRendering(picture, name);
        return picture;
    }

    // Declared before the area, so it is destroyed after the area and the view in it, which was
    // built on this controller.
    ItemArrayController controller;
    QScrollArea area;
    KWIconGridView *view;
};

// Counts the double-click notices the view posts.
struct DoubleClicks {
    // The callback writes through `this`, so the object has to stay where it was made while
    // notices can arrive.
    explicit DoubleClicks(const KWIconGridView *view)
        : observer(NotificationCenter::defaultCenter().addObserver(KWGridViewItemDoubleClickedNotification, view,
                                                                   [this](const Notification &) { ++count; }))
    {
    }
    // Declared ahead of the observer, so it is set to 0 before a notice can be counted.
    int count = 0;
    NotificationObserver observer;
};

TEST(KWIconGridViewTest, SizesItselfToTheRowsItsItemsNeedAcrossTheVisibleWidth)
{
    IconGrid grid(7);
    EXPECT_EQ(grid.view->layout().visibleColumns(), 3);
    // Seven items in three columns need three rows: 3 x 180 + 4 = 544, more than the visible 400.
    EXPECT_EQ(grid.view->size(), QSize(488, 3 * 180 + 4));
    EXPECT_EQ(grid.area.viewport()->palette().color(QPalette::Window), KWIconGridView::scrollViewBackgroundColor());

    // Narrower: two columns, and the rows counted for them at once.
    grid.area.resize(320, 400);
    // 320 holds two columns of 156, and seven items then need four rows.
    EXPECT_EQ(grid.view->layout().visibleColumns(), 2);
    EXPECT_EQ(grid.view->height(), 4 * 180 + 4);

    // Narrower than a cell: still one column.
    grid.area.resize(100, 400);
    EXPECT_EQ(grid.view->layout().visibleColumns(), 1);
    EXPECT_EQ(grid.view->height(), 7 * 180 + 4);

    grid.controller.setContent({});
    // With no items the view still fills the visible part, so no bare strip is left under it.
    EXPECT_EQ(grid.view->size(), QSize(100, 400));
}

TEST(KWIconGridViewTest, AClickSelectsTheItemUnderItOrClearsTheSelection)
{
    IconGrid grid(7);
    const DoubleClicks doubleClicks(grid.view);
    // Cells are counted along the rows: (10, 190) is column 0 of row 1, item 3. (200, 370) falls
    // in cell 7, which has no item, and 475 lies past the third column's end at 468.
    const struct {
        QPoint point;
        qsizetype selection;
    } cases[] = {
        {{10, 10}, 0},     {{160, 10}, 1},   {{10, 190}, 3},   {{10, 370}, 6},
        {{200, 370}, NoSelection}, // below the last item
        {{160, 190}, 4},   {{475, 10}, NoSelection}, // right of the last column
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y());
        QTest::mouseClick(grid.view, Qt::LeftButton, {}, c.point);
        EXPECT_EQ(grid.controller.selectionIndex(), c.selection);
    }
    EXPECT_EQ(doubleClicks.count, 0);

    // Column 2 of row 1, hence item 5.
    QTest::mouseDClick(grid.view, Qt::LeftButton, {}, QPoint(330, 200));
    EXPECT_EQ(grid.controller.selectionIndex(), 5);
    EXPECT_EQ(doubleClicks.count, 1);
    // Cell 8 is empty, so the selection is cleared and no further notice is posted.
    QTest::mouseDClick(grid.view, Qt::LeftButton, {}, QPoint(330, 400));
    EXPECT_EQ(grid.controller.selectionIndex(), NoSelection);
    EXPECT_EQ(doubleClicks.count, 1);
}

TEST(KWIconGridViewTest, ArrowKeysMoveTheSelectionWithinTheItems)
{
    IconGrid grid(7);
    // The items lie as 0 1 2, 3 4 5 and 6 alone in the last row. Down from 5 would lead to cell 8,
    // so the selection stays. Moves stop at the edges and do not wrap to the next row.
    const struct {
        qsizetype from;
        Qt::Key key;
        qsizetype to;
    } cases[] = {
        {0, Qt::Key_Right, 1},
        {2, Qt::Key_Right, 2}, // the last column
        {4, Qt::Key_Up, 1},
        {0, Qt::Key_Up, 0},
        {0, Qt::Key_Left, 0},
        {1, Qt::Key_Down, 4},
        {6, Qt::Key_Down, 6}, // the last row
        {5, Qt::Key_Down, 5}, // no item below
        {NoSelection, Qt::Key_Down, 3}, // from the first cell
        {NoSelection, Qt::Key_Return, NoSelection}, // left to the browser
        {2, Qt::Key_A, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        // Set anew for each case, so no case depends on the one before.
        grid.controller.setSelectionIndex(c.from);
        QTest::keyClick(grid.view, c.key);
        EXPECT_EQ(grid.controller.selectionIndex(), c.to);
    }
}

TEST(KWIconGridViewTest, ScrollsTheSelectedItemIntoView)
{
    // Four rows of 180 in a visible height of 200: little more than one row shows at a time.
    IconGrid grid(12, QSize(488, 200));
    grid.controller.setSelectionIndex(1);
    // Down twice leads from 1 through 4 to 7, in row 2.
    QTest::keyClick(grid.view, Qt::Key_Down);
    QTest::keyClick(grid.view, Qt::Key_Down);
    EXPECT_EQ(grid.controller.selectionIndex(), 7);
    const int scrolled = grid.area.verticalScrollBar()->value();
    // Row 2 spans 360 to 540. Its end is visible from 540 - 200 = 340 on, and its top is visible
    // up to 360; any position between will do.
    EXPECT_GE(scrolled, 2 * 180 + 180 - 200);
    EXPECT_LE(scrolled, 2 * 180);

    // The point is in the view's coordinates, so it hits item 0 although that is scrolled out of
    // sight.
    QTest::mouseClick(grid.view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(grid.area.verticalScrollBar()->value(), 0);
}

TEST(KWIconGridViewTest, DrawsPicturesShrunkToTheirBoxWithShadowsAndTheSelectionBox)
{
    IconGrid grid(0);
    grid.controller.setContent({item(QStringLiteral("Wide"), solidPicture(QSize(240, 120), Qt::red)),
                                item(QStringLiteral("Small"), solidPicture(QSize(60, 60), Qt::blue))});
    grid.controller.setSelectionIndex(1);
    const QImage picture = grid.render(QStringLiteral("icon_grid"));
    // The scroll area has the grid fill itself with the area's background.
    const QRgb background = KWIconGridView::scrollViewBackgroundColor().rgb();

    // 240 x 120 shrinks to 120 x 60, centred in the box at (18, 18).
    EXPECT_EQ(grid.view->layout().pictureRect(0, QSizeF(240, 120)), QRectF(18, 48, 120, 60));
    // The red picture covers columns 18 to 137 and rows 48 to 107; these two points lie near
    // opposite corners. The one after them is in the box but above the picture.
    EXPECT_EQ(picture.pixelColor(20, 50), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(135, 105), QColor(Qt::red));
    EXPECT_EQ(picture.pixel(78, 40), background);
    // Its shadow falls below and to the right.
    EXPECT_LT(qGray(picture.pixel(140, 80)), qGray(background) - 5);
    // Left of the picture no shadow may show, even below its lower edge.
    EXPECT_EQ(picture.pixel(16, 110), background);

    // 60 x 60 is drawn as it is, in the second cell, on the dark selection box.
    EXPECT_EQ(grid.view->layout().pictureRect(1, QSizeF(60, 60)), QRectF(156 + 48, 48, 60, 60));
    // The box of the second cell starts at 156 + 18, and a 60-point picture is set in by (120 -
    // 60) / 2 = 30, which gives 156 + 48.
    EXPECT_EQ(picture.pixelColor(156 + 50, 50), QColor(Qt::blue));
    EXPECT_LT(qGray(picture.pixel(156 + 20, 30)), qGray(background) / 2 + 10);
    // Ten columns into the cell is still outside the selection box, twenty is inside.
    EXPECT_EQ(picture.pixel(156 + 10, 30), background);

    // Captions sit under the boxes.
    EXPECT_GT(grid.view->tallestCaptionHeight(), 0);
    // The caption strip is the cell's last 36 rows, 144 to 179. Its ink should be centred on half
    // the cell's width, 78.
    const QRect caption = inkBounds(picture.copy(0, 144, 156, 36));
    ASSERT_FALSE(caption.isNull());
    EXPECT_NEAR(caption.center().x(), 78, 3);
}

TEST(KWIconGridViewTest, ReadsPicturesFromTheirDataOnceAndTitlesFromTheInternalDictionary)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solidPicture(QSize(30, 20), Qt::red).save(&buffer, "PNG");
    IconGrid grid(0);
    grid.controller.setContent({
        {{KWGridItemPreviewImageDataKey, png},
         {KWGridItemInternalKey, QVariantMap{{KWGridItemTitleKey, QStringLiteral("Inner")}}}},
        {{KWGridItemPreviewImageDataKey, QByteArray("not a picture")}, {KWGridItemTitleKey, QStringLiteral("Broken")}},
        {{KWGridItemTitleKey, QStringLiteral("Untitled picture")}},
    });
    // Drawing is what decodes the picture data, so the items are looked at after this call.
    const QImage picture = grid.render(QStringLiteral("icon_grid_data"));

    // The decoded picture is kept in the item under the picture key, where later drawing can find
    // it.
    EXPECT_EQ(grid.view->itemsArray().at(0).value(KWGridItemPreviewImageKey).value<QImage>().size(), QSize(30, 20));
    // A 30 x 20 picture is set into the 120-point box by 45 and 50; five more points land inside
    // it.
    EXPECT_EQ(picture.pixelColor(18 + 45 + 5, 18 + 50 + 5), QColor(Qt::red));
    // Data that make no picture are tried once; the title still shows.
    EXPECT_TRUE(grid.view->itemsArray().at(1).contains(KWGridItemPreviewImageKey));
    EXPECT_FALSE(inkBounds(picture.copy(156, 144, 156, 36)).isNull());
    EXPECT_FALSE(inkBounds(picture.copy(0, 144, 156, 36)).isNull());
    // Above the caption, the item with unreadable data leaves its cell empty.
    EXPECT_TRUE(inkBounds(picture.copy(156, 0, 156, 140)).isNull());
}

} // namespace
