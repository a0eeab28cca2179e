#include "ShownPageView.h"

#include "support/CalendarDocumentFixture.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "document/commands/ElementCreation.h"
#include "document/printing/PrintRun.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/values/Clock.h"

#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// An untitled document of the first three months of 2008, monthly, with an
// element on its first page, shown in a view of its own.
class ShownDocument
{
public:
    ShownDocument()
        : m_document(makeDocument())
        , layout(*dynamic_cast<CalendarLayout *>(m_document->calendar()->currentLayout()))
    {
        element = m_document->managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
        layout.addDisplayItemsObject(element, CalendarLayout::PageScope::CurrentPage);
        element->setupAfterInsert();
        element->setX(100);
        element->setY(100);
        element->setWidth(80);
        element->setHeight(40);
        EventLoopTurn::finish();
        m_document->undoManager()->removeAllActions();
        shown = std::make_unique<ShownPageView>(*m_document, QSize(500, 400));
        drawn = std::make_unique<QSignalSpy>(&shown->view(), &CalendarView::pageDrawn);
    }

    CalendarDocument &document() { return *m_document; }
    CalendarView &view() { return shown->view(); }
    // The parts of the page drawn since last asked.
    QList<QRectF> drawnParts()
    {
        ShownPageView::settle();
        QList<QRectF> parts;
        for (const QList<QVariant> &signal : std::as_const(*drawn))
            parts.append(signal.at(0).toRectF());
        drawn->clear();
        return parts;
    }

private:
    static std::unique_ptr<CalendarDocument> makeDocument()
    {
        auto document = untitledDocument();
        document->calendar()->setStartDate(CalendarDate(2008, 1, 1));
        document->calendar()->setEndDate(CalendarDate(2008, 3, 31));
        EventLoopTurn::finish();
        return document;
    }

    std::unique_ptr<CalendarDocument> m_document;

public:
    CalendarLayout &layout;
    DisplayItem *element = nullptr;
    std::unique_ptr<ShownPageView> shown;
    std::unique_ptr<QSignalSpy> drawn;
};

// A month grid with an event on its first page, made in the session.
std::unique_ptr<CalendarDocument> gridWithAnEvent()
{
    std::unique_ptr<CalendarDocument> document = calendarDocument(3);
    document->elementCreation().addDisplayItemOfType(ElementType::MonthGrid);
    auto *event = document->managedObjectContext()->insertNewObject<CalendarEvent>(CalendarEventEntity);
    event->setupAfterInsert();
    event->setupAppearanceAfterInsert();
    document->calendar()->addEventsObject(event);
    event->setStartDateAndTime(CalendarDate(2008, 1, 15, 19, 0));
    event->setEndDateAndTime(CalendarDate(2008, 1, 15, 20, 0));
    event->setTitle(QStringLiteral("Choir"));
    EventLoopTurn::finish();
    return document;
}

// A document's window draws its page once as it opens, though it shows
// before the turn the document was read in ends: what the layout, the grid
// and the events asked for meanwhile is met by that first drawing.
TEST(PageViewRedraw, OpeningADocumentDrawsItsPageOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Shown.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(*gridWithAnEvent(), path).has_value());
    using Making = std::function<std::unique_ptr<CalendarDocument>()>;
    const Making opened = [&path] { return std::move(DocumentLifecycle::open(path).document); };
    for (const Making &make : {Making(gridWithAnEvent), opened}) {
        std::optional<EventLoopTurn::Hold> opening(std::in_place);
        const std::unique_ptr<CalendarDocument> document = make();
        ASSERT_TRUE(document);
        QWidget window;
        window.resize(500, 400);
        auto *scroll = new OVScrollView(*document, &window);
        scroll->setGeometry(window.rect());
        QSignalSpy drawn(&scroll->calendarView(), &CalendarView::pageDrawn);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&drawn] { return !drawn.isEmpty(); }));
        opening.reset();
        ShownPageView::settle();
        ASSERT_EQ(drawn.size(), 1);
        EXPECT_TRUE(drawn.at(0).at(0).toRectF().contains(scroll->calendarView().visibleRect()));

        // Changes still redraw it: the layout's, and the events'.
        dynamic_cast<CalendarLayout &>(*document->calendar()->currentLayout()).setBackgroundColor(Qt::yellow);
        ShownPageView::settle();
        EXPECT_EQ(drawn.size(), 2);
        document->calendar()->removeEventsObject(document->calendar()->internal_calendarEvents().first());
        ShownPageView::settle();
        EXPECT_EQ(drawn.size(), 3);
    }
}

TEST(PageViewRedraw, AnElementsChangeRepaintsWhereItWasAndIsInItsViewAlone)
{
    ShownDocument changed;
    ShownDocument other;
    changed.drawnParts();
    other.drawnParts();

    changed.element->setX(300);
    const QList<QRectF> parts = changed.drawnParts();
    ASSERT_FALSE(parts.isEmpty());
    const QRectF was(100, 100, 80, 40);
    const QRectF is = changed.element->geometry().visBounds();
    QRectF drawn;
    for (const QRectF &part : parts)
        drawn |= part;
    EXPECT_TRUE(drawn.contains(was));
    EXPECT_TRUE(drawn.contains(is));
    // Not the whole page: the parts the element covered and covers.
    EXPECT_LT(drawn.height(), 100);
    EXPECT_TRUE(other.drawnParts().isEmpty());

    // The layout's own request repaints its page, in its own document only.
    changed.layout.needsDisplay();
    EXPECT_FALSE(changed.drawnParts().isEmpty());
    EXPECT_TRUE(other.drawnParts().isEmpty());
}

// The page follows the keyboard focus only in its selected events' rings:
// leaving the window and coming back redraws nothing else.
TEST(PageViewRedraw, AFocusChangeRedrawsThePageOnlyForSelectedEvents)
{
    ShownDocument shown;
    QLineEdit elsewhere(&shown.shown->window());
    elsewhere.show();
    shown.drawnParts();
    const auto focusLeavesAndComesBack = [&] {
        elsewhere.setFocus(Qt::TabFocusReason);
        ShownPageView::settle();
        EXPECT_FALSE(shown.view().hasFocus());
        shown.view().setFocus(Qt::TabFocusReason);
        ShownPageView::settle();
        EXPECT_TRUE(shown.view().hasFocus());
    };
    focusLeavesAndComesBack();
    EXPECT_TRUE(shown.drawnParts().isEmpty()) << "nothing on the page follows the focus";

    auto *event = shown.document().managedObjectContext()->insertNewObject<CalendarEvent>(CalendarEventEntity);
    shown.document().calendar()->addEventsObject(event);
    shown.document().setSelectedEvents({event});
    EventLoopTurn::finish();
    shown.drawnParts();
    focusLeavesAndComesBack();
    EXPECT_FALSE(shown.drawnParts().isEmpty()) << "the selected event's ring changes colour";
}

TEST(PageViewRedraw, NothingIsDrawnWhileUndoOrRedoRuns)
{
    ShownDocument shown;
    shown.element->setY(200);
    EventLoopTurn::finish();
    shown.drawnParts();

    // A paint forced in the middle of the step, as a dialog's event loop might.
    int forced = 0;
    qsizetype drawnDuring = -1;
    const auto paintMidStep = [&](const KeyChange &change) {
        if (change.prior || forced++ > 0)
            return;
        shown.view().repaint();
        drawnDuring = shown.drawn->size();
    };
    const KeyObservation midStep = shown.element->observeKey(DisplayItem::keys().basePoint0Y.name(), paintMidStep);
    for (const auto step : {&UndoManager::undo, &UndoManager::redo}) {
        forced = 0;
        (shown.document().undoManager()->*step)();
        EXPECT_EQ(forced, 1);
        EXPECT_EQ(drawnDuring, 0);
        // Once the step is done, the page is drawn again where the step
        // changed it; what the forced paint showed meanwhile was the page as
        // drawn before.
        const QList<QRectF> parts = shown.drawnParts();
        ASSERT_FALSE(parts.isEmpty());
        QRectF drawn;
        for (const QRectF &part : parts)
            drawn |= part;
        EXPECT_TRUE(drawn.contains(QRectF(100, 100, 80, 140)));
    }
}

TEST(PageViewRedraw, AnotherPageShowsItsOwnElements)
{
    ShownDocument shown;
    EXPECT_EQ(shown.view().displayItems(), QList<DisplayItem *>{shown.element});
    shown.layout.nextPage();
    EXPECT_TRUE(shown.view().displayItems().isEmpty());
    EXPECT_FALSE(shown.drawnParts().isEmpty());
    shown.document().undoManager()->undo();
    EXPECT_EQ(shown.view().displayItems(), QList<DisplayItem *>{shown.element});
}

TEST(PageViewRedraw, AnotherLayoutIsFollowedForItsSizeZoomAndElements)
{
    ShownDocument shown;
    Calendar &calendar = *shown.document().calendar();
    auto *other = shown.document().managedObjectContext()->insertNewObject<CalendarLayout>(
        QStringLiteral("CalendarLayout"));
    calendar.addLayoutsObject(other);
    calendar.setCurrentLayout(other);
    other->setWidth(400);
    other->setHeight(300);
    other->setScale(150);
    shown.drawnParts();
    EXPECT_EQ(shown.view().currentLayout(), other);
    EXPECT_TRUE(shown.view().displayItems().isEmpty());
    EXPECT_EQ(shown.view().size(), QSize(600, 450));

    // The layout no longer shown is not followed.
    shown.layout.setScale(50);
    EXPECT_EQ(shown.view().size(), QSize(600, 450));

    calendar.setCurrentLayout(&shown.layout);
    EXPECT_EQ(shown.view().displayItems(), QList<DisplayItem *>{shown.element});
    const QSizeF page(shown.layout.width(), shown.layout.height());
    EXPECT_EQ(shown.view().size(), PageZoom::fromPercent(50).viewSize(page));
    EXPECT_FALSE(shown.drawnParts().isEmpty());
}

TEST(PageViewRedraw, PrintingShowsWhiteAndLeavesTheViewAsItWas)
{
    ShownDocument shown;
    shown.layout.setScale(200);
    shown.view().scrollRectToVisible(QRectF(300, 400, 200, 150));
    shown.drawnParts();
    const QRectF visible = shown.view().visibleRect();
    const QList<DisplayItem *> elements = shown.view().displayItems();

    // What the window shows while the pages go by for the printer.
    QList<QImage> duringPrint;
    const auto seeOnScreen = [&](const KeyChange &change) {
        if (change.prior)
            return;
        shown.view().repaint();
        duringPrint.append(shown.shown->onScreen());
        EXPECT_EQ(shown.view().visibleRect(), visible);
    };
    const KeyObservation pages = shown.layout.observeKey(CurrentIntervalPageKey, seeOnScreen);
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
    const PrintRun::Result printed =
        PrintRun(shown.layout, shown.layout.effectivePrintInfo(), {0, 1, 2}).print(printer);
    ASSERT_EQ(printed, PrintRun::Result::Printed);

    ASSERT_GE(duringPrint.size(), 3);
    for (const QImage &screen : std::as_const(duringPrint)) {
        const QRect page = screen.rect().adjusted(0, 0, -20, -20);
        // The middle shows the bubble that says the page is out printing.
        for (const QPoint &probe : {page.topLeft(), QPoint(page.center().x(), page.top() + 10), page.bottomRight()})
            EXPECT_EQ(QColor(screen.pixel(probe)), QColor(Qt::white));
    }
    EXPECT_EQ(shown.view().visibleRect(), visible);
    EXPECT_EQ(shown.view().displayItems(), elements);
    EXPECT_EQ(shown.view().zoom(), PageZoom::fromPercent(200));
    // Then the page is drawn again, all of it in view.
    QRectF drawn;
    for (const QRectF &part : shown.drawnParts())
        drawn |= part;
    EXPECT_TRUE(drawn.contains(visible));
}

} // namespace
