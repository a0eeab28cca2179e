#include "GridPages.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "document/printing/LayoutPageDrawing.h"
#include "elements/ElementValueTransformers.h"
#include "elements/items/DisplayItem.h"
#include "graphics/ImagePlacement.h"
#include "grids/CellGrid.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "panels/BoundTextField.h"
#include "panels/ElementSizeTab.h"
#include "panels/EventDisplayTab.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PictureWell.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/text/PageResolution.h"
#include "support/RenderOutput.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>

namespace {

const CalendarDate Trip(2027, 3, 10);
const CalendarDate Lunch(2027, 3, 17, 12, 30);
// A photo of no colour the grid's look has.
const QColor Green(30, 160, 60);
constexpr qreal PixelsPerPoint = 2;

bool isGreen(QRgb pixel)
{
    return std::abs(qRed(pixel) - Green.red()) + std::abs(qGreen(pixel) - Green.green())
        + std::abs(qBlue(pixel) - Green.blue()) < 40;
}

int greenPixelsIn(const QImage &page, const QRectF &points)
{
    const QRect pixels =
        QRectF(points.topLeft() * PixelsPerPoint, points.size() * PixelsPerPoint).toAlignedRect().intersected(page.rect());
    int green = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            green += isGreen(page.pixel(x, y)) ? 1 : 0;
    return green;
}

// The current page of `layout` as printing draws it.
QImage printedPage(CalendarLayout &layout, const QString &name)
{
    const QSizeF size(layout.width(), layout.height());
    QImage page((size * PixelsPerPoint).toSize(), QImage::Format_ARGB32_Premultiplied);
    setPageResolution(page);
    page.fill(Qt::white);
    {
        const auto fullResolution = CalendarImage::forcingHighRezDrawing();
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(PixelsPerPoint, PixelsPerPoint);
        drawLayoutPage(layout, painter, QRectF(QPointF(0, 0), size), ElementDrawingCache::Output::Vector);
    }
    keepRendering(page, QStringLiteral("EventPictures %1").arg(name));
    return page;
}

CellGrid *gridOf(CalendarLayout &layout)
{
    for (DisplayItem *item : layout.displayItemsOnPage(layout.currentPage()))
        if (auto *grid = dynamic_cast<CellGrid *>(item))
            return grid;
    return nullptr;
}

// Each event of `day` with a picture shows it on the page, fitted to its box
// as the grid placed the box, and nothing of it outside the box.
void expectPicturesShown(CalendarLayout &layout, const CalendarDate &day, const QString &name)
{
    SCOPED_TRACE(name.toStdString());
    const QImage page = printedPage(layout, name);
    CellGrid *grid = gridOf(layout);
    ASSERT_TRUE(grid);
    const GridDayShape *cell = grid->dayShapes().dayForDate(day.beginningOfDay());
    ASSERT_TRUE(cell);
    int pictured = 0;
    for (const GridEventShape &shape : cell->eventShapes) {
        const auto *picture = dynamic_cast<CalendarImage *>(shape.event->image());
        if (!picture)
            continue;
        ++pictured;
        const QRectF box = shape.imageRect;
        ASSERT_FALSE(box.isEmpty()) << "the grid gave the picture room";
        const ImagePlacement fit = centredInBox(shape.event->imageDrawSize(), picture->nativeImageSize());
        const QRectF fitted = QRectF(box.topLeft() + fit.offset, picture->nativeImageSize() * fit.scale).intersected(box);
        const qreal area = fitted.width() * fitted.height() * PixelsPerPoint * PixelsPerPoint;
        EXPECT_GE(greenPixelsIn(page, fitted.adjusted(0.5, 0.5, -0.5, -0.5)), area * 0.8)
            << "drawn fitted in its box " << box.width() << " x " << box.height();
        EXPECT_LE(greenPixelsIn(page, cell->rect), area * 1.1) << "and nowhere else";
    }
    EXPECT_EQ(pictured, 1);
}

// March 2027 on a page with one month grid, whose events take a picture
// through the event pane as a user chooses one.
class EventPictures : public ::testing::Test
{
protected:
    EventPictures()
    {
        // As the program does at launch, for the panes' fields.
        registerElementValueTransformers();
        controller.setDocument(&pages.document());
    }

    // `photo` chosen in the event pane's picture well for `events`, which
    // stay selected.
    void choosePicture(const QList<CalendarEvent *> &events, const QImage &photo)
    {
        const QString photoPath = folder.filePath(QStringLiteral("harbour.png"));
        ASSERT_TRUE(photo.save(photoPath));
        pages.document().setSelectedEvents({events.cbegin(), events.cend()});
        EventLoopTurn::finish();
        pictureTab = std::make_unique<EventImageTab>(controller);
        ASSERT_TRUE(pictureTab->pictureWell()->takePictureFile(photoPath));
        EventLoopTurn::finish();
    }

    ScriptedPrompter nobody;
    const ScopedPrompter noQuestions{nobody};
    GridPages pages{{CalendarDate(2027, 3, 1), 1, QSizeF(792, 612), std::nullopt}};
    QTemporaryDir folder;
    PanelActiveDocumentController controller;
    std::unique_ptr<EventImageTab> pictureTab;
};

} // namespace

// A picture chosen for an event in the event pane is drawn in the event's
// box, fitted to it: when chosen (its box comes after its name), after the
// box's width is typed and undone, after the document is saved and opened
// again, and where a document was saved with the picture never fitted.
TEST_F(EventPictures, APictureChosenInTheEventPaneIsDrawnFittedToItsBox)
{
    const QList<CalendarEvent *> made =
        pages.addEvents({{true, Trip, Trip, QStringLiteral("Harbour trip"), {}, 0},
                         {false, Lunch, Lunch.dateByAddingSeconds(3600), QStringLiteral("Lunch"), {}, 0}});
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(Green);
    choosePicture(made, photo);
    for (const CalendarEvent *event : made)
        EXPECT_GT(dynamic_cast<CalendarImage *>(event->image())->scale(), 0) << "fitted once its box is known";
    expectPicturesShown(pages.layout(), Trip, QStringLiteral("chosen all-day"));
    expectPicturesShown(pages.layout(), Lunch, QStringLiteral("chosen timed"));

    auto *width = pictureTab->findChild<BoundTextField *>(QStringLiteral("imageWidth"));
    ASSERT_TRUE(width);
    width->setText(QStringLiteral("30 pt"));
    QTest::keyClick(width, Qt::Key_Return);
    EventLoopTurn::finish();
    ASSERT_EQ(made[0]->imageWidth(), 30);
    EXPECT_EQ(pages.document().undoManager()->undoActionName(), QStringLiteral("Change Event Picture Width"));
    expectPicturesShown(pages.layout(), Trip, QStringLiteral("narrower"));
    pages.document().undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(made[0]->imageWidth(), 54);
    expectPicturesShown(pages.layout(), Trip, QStringLiteral("narrower undone"));
    pages.document().undoManager()->redo();
    EventLoopTurn::finish();
    expectPicturesShown(pages.layout(), Trip, QStringLiteral("narrower redone"));

    // Saved, and saved as the program before this one saved it: the picture
    // named before its box had a box, and never fitted.
    const QString saved = folder.filePath(QStringLiteral("Fitted.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(pages.document(), saved).has_value());
    dynamic_cast<CalendarImage *>(made[0]->image())->setScale(0);
    const QString unfitted = folder.filePath(QStringLiteral("Unfitted.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(pages.document(), unfitted).has_value());
    for (const QString &package : {saved, unfitted}) {
        const DocumentOpenResult opened = DocumentLifecycle::open(package);
        ASSERT_TRUE(opened.document) << package.toStdString();
        EventLoopTurn::finish();
        CalendarLayout &layout = *opened.document->currentLayout();
        layout.setCurrentPage(layout.pageNumberOfIntervalWithDate(Trip));
        EventLoopTurn::finish();
        expectPicturesShown(layout, Trip, QStringLiteral("reopened %1").arg(QFileInfo(package).baseName()));
        expectPicturesShown(layout, Lunch, QStringLiteral("reopened %1 timed").arg(QFileInfo(package).baseName()));
        EXPECT_FALSE(opened.document->isDocumentEdited()) << "drawing writes nothing";
    }
}

namespace {

// A photo whose subject, a red square, stands in its middle on blue, a green
// strip down its left edge.
QImage photoWithASubject()
{
    QImage photo(160, 120, QImage::Format_RGB32);
    photo.fill(QColor(40, 60, 200));
    QPainter painter(&photo);
    painter.fillRect(QRect(0, 0, 16, 120), Green);
    painter.fillRect(QRect(60, 40, 40, 40), QColor(220, 30, 30));
    return photo;
}

bool isSubjectRed(QRgb pixel)
{
    return qRed(pixel) > 170 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// The bounds of the pixels in `points` that pass `test`, in points.
template<class Test>
QRectF boundsOf(const QImage &page, const QRectF &points, Test test)
{
    const QRect pixels =
        QRectF(points.topLeft() * PixelsPerPoint, points.size() * PixelsPerPoint).toAlignedRect().intersected(page.rect());
    QRect found;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (test(page.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found.isEmpty() ? QRectF() : QRectF(QPointF(found.topLeft()) / PixelsPerPoint, QSizeF(found.size()) / PixelsPerPoint);
}

} // namespace

// A grid typed narrower in the element pane gives its events' pictures less
// room than their boxes: each photo is drawn whole, shrunk to the room it
// gets, its subject in the middle of it, never a strip of its edge; as wide
// a box as ever and the one the pane makes alike.
TEST_F(EventPictures, AGridTypedNarrowerDrawsEachPhotoWholeWithItsMiddleInTheMiddle)
{
    const QList<CalendarEvent *> made = pages.addEvents({{true, Trip, Trip, QStringLiteral("Harbour trip"), {}, 0}});
    choosePicture(made, photoWithASubject());
    pages.document().setSelectedEvents({});
    pages.document().setSelectedDisplayItems({&pages.grid()});
    EventLoopTurn::finish();
    ElementSizeTab sizeTab(controller);

    const struct
    {
        const char *typed;
        float boxWidth;
    } cases[] = {{"420 pt", 0}, {"420 pt", 48}, {"300 pt", 48}, {"700 pt", 48}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << ", box " << c.boxWidth);
        if (c.boxWidth > 0) {
            made[0]->setImageWidth(c.boxWidth);
            made[0]->setImageHeight(c.boxWidth * 3 / 4);
        }
        sizeTab.widthField()->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(sizeTab.widthField(), Qt::Key_Return);
        EventLoopTurn::finish();
        const QImage page = printedPage(pages.layout(), QStringLiteral("typed %1 box %2").arg(QLatin1String(c.typed)).arg(c.boxWidth));
        const GridDayShape *cell = pages.grid().dayShapes().dayForDate(Trip);
        ASSERT_TRUE(cell);
        ASSERT_EQ(cell->eventShapes.size(), 1);
        const QRectF room = cell->eventShapes.first().imageRect;
        ASSERT_FALSE(room.isEmpty());
        // The photo drawn: all of it within its room, its subject in the middle.
        const QRectF drawn = boundsOf(page, room.adjusted(-2, -2, 2, 2), [](QRgb pixel) { return qGray(pixel) < 150; });
        const QRectF subject = boundsOf(page, room.adjusted(-2, -2, 2, 2), isSubjectRed);
        ASSERT_FALSE(subject.isNull()) << "the photo's subject is on paper";
        EXPECT_TRUE(room.adjusted(-1, -1, 1, 1).contains(drawn));
        EXPECT_NEAR(subject.center().x(), drawn.center().x(), 1.5);
        EXPECT_NEAR(subject.center().y(), drawn.center().y(), 1.5);
        EXPECT_NEAR(drawn.width() / drawn.height(), 160.0 / 120, 0.15) << "its proportions";
        EXPECT_NEAR(subject.width() / drawn.width(), 40.0 / 160, 0.08) << "the whole photo, not a part";
        const QRectF edge = boundsOf(page, room.adjusted(-2, -2, 2, 2), isGreen);
        ASSERT_FALSE(edge.isNull());
        EXPECT_NEAR(edge.left(), drawn.left(), 1) << "its left edge at the left of the photo drawn";
        EXPECT_LT(edge.width(), drawn.width() / 4);
        std::cout << c.typed << ", box " << c.boxWidth << ": room " << room.width() << " x " << room.height()
                  << " pt, photo drawn " << drawn.width() << " x " << drawn.height() << " pt, its subject's middle "
                  << subject.center().x() - drawn.center().x() << ", " << subject.center().y() - drawn.center().y()
                  << " pt from the photo's\n";
    }
}
