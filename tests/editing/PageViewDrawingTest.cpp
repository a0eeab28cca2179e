/*
 * Compares the page view's pixels with the same page drawn off screen, and with colours expected
 * at known places. The page's origin is at the window's top left corner, so at a scale of 100 %
 * page points can be used as pixel positions. MarchPage gives a month with events for the
 * comparisons with the exported picture; EmptyPage gives a blank page whose background or single
 * element the parameterised tests vary. Each test declares its pages before the ShownPageView, so
 * the view goes before the document it shows.
 */
#include "ShownPageView.h"

#include "support/RenderOutput.h"
#include "tools/GridPages.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/UndoRegistrationPause.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

const CalendarDate March2008(2008, 3, 1);

EventLine allDay(const CalendarDate &day, const QString &title)
{
    EventLine line;
    line.allDay = true;
    line.start = day;
    line.end = day;
    line.title = title;
    return line;
}

// How many pixels of two pictures of one size differ by more than a
// rounding's worth in any channel, as a share of all.
double shareOfDifferentPixels(const QImage &a, const QImage &b)
{
    // Both are brought to one format without alpha, so only colour is compared. The loops run over
    // the first picture's size, so the second must be at least as large.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    qint64 different = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            // A pixel counts once, however many channels differ, and only from a difference of 41
            // out of 255 on.
            if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40
                || std::abs(qBlue(p) - qBlue(q)) > 40)
                ++different;
        }
    }
    // The product is taken in double. A picture without pixels gives 0 / 0, which is not a number
    // and fails any "less than" check.
    return double(different) / (double(left.width()) * left.height());
}

int grey(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// A March 2008 page with a few events, as the page renderer makes it.
class MarchPage : public GridPages
{
public:
    MarchPage()
        : GridPages({March2008, 1, QSizeF(792, 612), std::nullopt})
    {
        addEvents({allDay(CalendarDate(2008, 3, 3), QStringLiteral("Dentist")),
                   allDay(CalendarDate(2008, 3, 12), QStringLiteral("Lunch with the planning team")),
                   allDay(CalendarDate(2008, 3, 21), QStringLiteral("Flight 1472"))});
    }
};

TEST(PageViewDrawing, ShowsTheMonthPageAsItIsExported)
{
    // The window is 88 pixels wider and 68 higher than the 792 by 612 page, which leaves room for
    // the shadow and the desk beside it.
    MarchPage pages;
    ShownPageView shown(pages.document(), QSize(880, 680));
    const QImage screen = shown.onScreen();
    keepRendering(screen, QStringLiteral("page_view_march_2008"));

    const QImage exported = pages.pagePicture(0);
    // Of the page's 484,704 pixels, at most 969 may differ.
    EXPECT_LT(shareOfDifferentPixels(screen.copy(0, 0, 792, 612), exported), 0.002);
    // The grid draws something dark in the page, the page is no blank.
    EXPECT_TRUE(inkBounds(screen.copy(0, 0, 792, 612)).width() > 700);
    // Beside the page: its shadow close by, the grey farther out.
    const int desk = grey(screen, 860, 300);
    // Both points are three pixels outside the page, past its right edge at 792 and its bottom
    // edge at 612. The points compared with `desk` are at least 48 pixels out, beyond the shadow.
    EXPECT_LT(grey(screen, 795, 300), desk - 20);
    EXPECT_LT(grey(screen, 400, 615), desk - 20);
    EXPECT_EQ(grey(screen, 860, 300), grey(screen, 400, 660));
    EXPECT_EQ(grey(screen, 860, 20), desk);
}

// Run alone on a screen of two pixels to the point (QT_SCALE_FACTOR=2).
TEST(PageViewHighDpi, DrawsThePageAtTheScreensPixels)
{
    if (qApp->devicePixelRatio() != 2)
        GTEST_SKIP() << "needs a screen of two pixels to the point";
    MarchPage pages;
    ShownPageView shown(pages.document(), QSize(880, 680));
    // What of the page the screen and its grab hold, in the screen's pixels.
    const QImage grabbed = shown.onScreen();
    // A screen smaller than the window cuts the picture off, so only the part within the grab, the
    // screen and the page, all in device pixels, is compared.
    const QRect seen = grabbed.rect()
                           .intersected(QRect(QPoint(0, 0), shown.window().screen()->geometry().size() * 2))
                           .intersected(QRect(0, 0, 792 * 2, 612 * 2));
    const QImage screen = grabbed.copy(seen);
    keepRendering(screen, QStringLiteral("page_view_march_2008_2x"));

    // The reference has 1584 by 1224 pixels and is drawn through a painter scaled by two, so its
    // lines and text have true detail at that size.
    QImage sharp(QSize(792, 612) * 2, QImage::Format_ARGB32_Premultiplied);
    setPageResolution(sharp);
    sharp.fill(Qt::white);
    {
        QPainter painter(&sharp);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        pages.drawPage(painter, ElementDrawingCache::Output::Vector);
    }
    const QImage blurred =
        pages.pagePicture(0).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(seen);
    const double againstSharp = shareOfDifferentPixels(screen, sharp.copy(seen));
    EXPECT_LT(againstSharp, 0.002);
    // A page drawn at one pixel to the point and then enlarged would come close to `blurred`.
    // Being three times nearer to the sharp picture rules that out.
    EXPECT_LT(againstSharp * 3, shareOfDifferentPixels(screen, blurred));
}

// An untitled document's empty first page, its background as asked.
class EmptyPage
{
public:
    // An invalid colour, the default, leaves the layout's own background colour alone.
    explicit EmptyPage(int colorMode, const QColor &color = QColor())
        : m_document(untitledDocument())
    {
        CalendarLayout &shown = layout();
        // Lives to the end of the constructor, so the event loop turn finished below still falls
        // within the pause.
        const UndoRegistrationPause quiet(m_document->managedObjectContext());
        shown.setBackgroundColorMode(colorMode);
        if (color.isValid())
            shown.setBackgroundColor(color);
        EventLoopTurn::finish();
    }

    CalendarDocument &document() { return *m_document; }
    CalendarLayout &layout() { return *dynamic_cast<CalendarLayout *>(m_document->calendar()->currentLayout()); }

private:
    std::unique_ptr<CalendarDocument> m_document;
};

// `checkerboard` is the expected outcome: whether neighbouring squares behind the page can be told
// apart through its background.
struct BackstopCase
{
    const char *name;
    int colorMode;
    QColor background;
    bool checkerboard;
};

class PageViewBackstop : public ::testing::TestWithParam<BackstopCase>
{
};

TEST_P(PageViewBackstop, ShowsThroughWhereThePageLetsIt)
{
    const BackstopCase &c = GetParam();
    EmptyPage page(c.colorMode, c.background);
    ShownPageView shown(page.document(), QSize(400, 300));
    const QColor backstop = UserSettings::standard().colorForKey(OVBackstopColor);
    QImage screen = shown.onScreen();
    keepRendering(screen, QStringLiteral("page_view_backstop_%1").arg(QLatin1String(c.name)));

    // The first square from the page's origin is filled, the next one not,
    // the one below that again.
    const QRgb filled = screen.pixel(15, 15);
    const QRgb open = screen.pixel(45, 15);
    // 15 and 45 fall in neighbouring squares, so (45, 45) is one step across and one down and
    // matches the first again. Under an opaque background all three are equal.
    EXPECT_EQ(screen.pixel(45, 45), filled);
    EXPECT_EQ(filled != open, c.checkerboard);
    // Only without a background does the backstop's colour arrive unmixed; the half transparent
    // one blends it with blue.
    if (c.colorMode == 0) {
        EXPECT_EQ(QColor(filled).rgb(), backstop.rgb());
    }

    // A new backstop colour shows at once.
    if (c.checkerboard) {
        UserSettings::standard().setColor(QColor(Qt::red), OVBackstopColor);
        screen = shown.onScreen();
        // Removed as soon as the picture is taken, so the red doesn't reach other tests. The
        // checks below use only the picture.
        UserSettings::standard().removeObjectForKey(OVBackstopColor);
        EXPECT_NE(screen.pixel(15, 15), filled);
        EXPECT_EQ(screen.pixel(45, 15), open);
    }
}

// An alpha of 128 lets about half of the squares' contrast through. The names become part of the
// test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backgrounds, PageViewBackstop,
                         ::testing::Values(BackstopCase{"none", 0, QColor(), true},
                                           BackstopCase{"opaque", 1, QColor(30, 60, 200), false},
                                           BackstopCase{"half_transparent", 1, QColor(30, 60, 200, 128), true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct SelectionFrameCase
{
    const char *name;
    bool filled;
    double zoom;
    bool framed;
};

class PageViewSelectionFrame : public ::testing::TestWithParam<SelectionFrameCase>
{
};

TEST_P(PageViewSelectionFrame, OnlyForElementsThatShowNothingOfTheirOwn)
{
    const SelectionFrameCase &c = GetParam();
    EmptyPage page(1, Qt::white);
    auto *item = page.document().managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
    page.layout().addDisplayItemsObject(item, CalendarLayout::PageScope::CurrentPage);
    // Runs before the setters below, so that no starting value it gives can replace theirs.
    item->setupAfterInsert();
    item->setFillMode(c.filled ? DisplayItem::SolidFill : DisplayItem::NoFill);
    // White on a white page: the fill can't be seen in the picture, yet it counts as something the
    // element shows. With frame and shadow off, nothing else colours the edge.
    item->setFillColor(Qt::white);
    item->setFrameMode(0);
    item->setShadowEnabled(false);
    item->setX(40);
    item->setY(40);
    item->setWidth(100);
    item->setHeight(60);
    // The layout's scale is in percent, the case's zoom a factor: 2 becomes 200.
    page.layout().setScale(c.zoom * 100);
    page.document().setSelectedDisplayItems({item});
    ShownPageView shown(page.document(), QSize(500, 400));
    const QImage screen = shown.onScreen();
    keepRendering(screen, QStringLiteral("page_view_selection_frame_%1").arg(QLatin1String(c.name)));

    // Along the element's top edge, one pixel wide whatever the zoom.
    // The highlight's hue, even where a line between pixels is spread over two.
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const auto tint = [](const QColor &color) { return color.blue() - color.red(); };
    // A line spread evenly over two pixels keeps half its tint. From more than 80 that is still
    // more than 40, above the 30 asked for below.
    ASSERT_GT(tint(highlight), 80);
    const auto isHighlight = [&](int x, int y) { return tint(QColor(screen.pixel(x, y))) > 30; };
    const QRectF edge = item->geometry().visBounds();
    // A quarter along: the middle of the edge holds the overlay's handle.
    const int x = int((edge.left() + edge.width() / 4) * c.zoom);
    int highlighted = 0;
    // Looks at seven rows round the edge: with the top at 40 and a zoom of 2, rows 77 to 83.
    for (int y = int(edge.top() * c.zoom) - 3; y <= int(edge.top() * c.zoom) + 3; ++y)
        highlighted += isHighlight(x, y);
    EXPECT_EQ(highlighted > 0, c.framed);
    // Two rows are accepted for a line that falls between pixels; more would mean that it grows
    // with the zoom.
    EXPECT_LE(highlighted, 2);
}

INSTANTIATE_TEST_SUITE_P(Elements, PageViewSelectionFrame,
                         ::testing::Values(SelectionFrameCase{"empty_at_100", false, 1, true},
                                           SelectionFrameCase{"empty_at_200", false, 2, true},
                                           SelectionFrameCase{"filled_at_200", true, 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
