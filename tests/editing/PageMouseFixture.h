#pragma once

#include "ShownPageView.h"

#include "document/CalendarLayout.h"
#include "editing/mouse/PageMouse.h"
#include "elements/items/ControlPointCursors.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/OVManagedObjectContext.h"
#include "support/OneUndoStep.h"

#include <QMouseEvent>

#include <string>

// Two plain elements on the first page of an untitled document, shown in a
// window, and the pointer as the user works it: presses, drags and releases
// in page points, sent to the page view as the window system would.
class PageMouseFixture : public ::testing::Test
{
public:
    // Run again by table tests for each case: a fresh document and window.
    void SetUp() override
    {
        shown.reset();
        document = untitledDocument();
        layout = dynamic_cast<CalendarLayout *>(document->calendar()->currentLayout());
        ASSERT_NE(layout, nullptr);
        lower = addElement(QRectF(100, 100, 100, 60));
        upper = addElement(QRectF(150, 130, 100, 60));
        EventLoopTurn::finish();
        document->undoManager()->removeAllActions();
        shown = std::make_unique<ShownPageView>(*document, QSize(700, 600));
    }

    void TearDown() override
    {
        shown.reset();
        EventLoopTurn::finish();
    }

    DisplayItem *addElement(const QRectF &frame)
    {
        auto *item = document->managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
        layout->addDisplayItemsObject(item, CalendarLayout::PageScope::CurrentPage);
        item->setupAfterInsert();
        item->setX(float(frame.x()));
        item->setY(float(frame.y()));
        item->setWidth(float(frame.width()));
        item->setHeight(float(frame.height()));
        return item;
    }

    CalendarView &view() const { return shown->view(); }

    void setZoomPercent(double percent)
    {
        layout->setScale(percent);
        EventLoopTurn::finish();
        document->undoManager()->removeAllActions();
        ShownPageView::settle();
    }

    // Where a page point is on the page view.
    QPointF onView(const QPointF &pagePoint) const { return view().viewPoint(PagePoint(pagePoint)).value; }

    void send(QEvent::Type type, const QPointF &pagePoint, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at = onView(pagePoint);
        QMouseEvent event(type, at, view().mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(&view(), &event);
    }
    void press(const QPointF &pagePoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_pointer = pagePoint;
        send(QEvent::MouseButtonPress, pagePoint, Qt::LeftButton, modifiers);
    }
    void dragBy(const QPointF &delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_pointer += delta;
        send(QEvent::MouseMove, m_pointer, Qt::LeftButton, modifiers);
    }
    void release(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonRelease, m_pointer, Qt::NoButton, modifiers);
        EventLoopTurn::finish();
    }

    // Where handle `n` of a selected element is, on the page.
    static QPointF handle(const DisplayItem &item, int n)
    {
        return ControlPointCursors(item).controlPointsAndCursors(0).at(n).point;
    }

    static std::string geometry(const DisplayItem &item)
    {
        return QStringLiteral("%1 %2 %3 %4 r%5%6")
            .arg(item.x())
            .arg(item.y())
            .arg(item.width())
            .arg(item.height())
            .arg(item.rotation())
            .arg(item.locked() ? " locked" : "")
            .toStdString();
    }
    std::string snapshot() const { return geometry(*lower) + " / " + geometry(*upper); }

    std::unique_ptr<CalendarDocument> document;
    CalendarLayout *layout = nullptr;
    DisplayItem *lower = nullptr;
    DisplayItem *upper = nullptr;
    std::unique_ptr<ShownPageView> shown;

private:
    QPointF m_pointer;
};
