#include "editing/CalendarView.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/LayoutIntervalPage.h"
#include "editing/EditingConstants.h"
#include "editing/OVScrollView.h"
#include "editing/PageDrawingPass.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserSettings.h"
#include "platform/undo/UndoManager.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

// Notifications name model objects by their managed object.
const void *senderOf(const ManagedObject *object)
{
    return object;
}

} // namespace

CalendarView::CalendarView(CalendarDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_shown(document.calendar(), {[this] { adjustSizeToScale(); }, [this] { displayItemsChanged(); }})
{
    // The page paints every pixel it covers; while an undo runs it paints
    // none and what was there stays.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_observers.push_back(center.addObserver(DisplayItemNeedsDisplayNotification, nullptr,
                                             [this](const Notification &n) { displayItemNeedsDisplay(n.sender()); }));
    m_observers.push_back(center.addObserver(CalendarLayoutNeedsDisplayNotification, nullptr,
                                             [this](const Notification &n) {
                                                 if (n.sender() && n.sender() == senderOf(currentLayout()))
                                                     catchUpWithLayout();
                                             }));
    m_observers.push_back(center.addObserver(CalendarEventsChangedNotification, nullptr,
                                             [this](const Notification &n) {
                                                 if (n.sender() && n.sender() == senderOf(m_shown.calendar()))
                                                     calendarEventsChanged();
                                             }));
    m_observers.push_back(center.addObserver(CalendarViewRedisplayNotification, nullptr,
                                             [this](const Notification &) { update(); }));

    connect(&UserSettings::standard(), &UserSettings::valueChanged, this, [this](const QString &key) {
        if (key == OVBackstopColor)
            update();
    });
    connect(&document, &CalendarDocument::displayItemSelectionChanged, this, &CalendarView::selectionChanged);
    UndoManager *undo = document.undoManager();
    connect(undo, &UndoManager::didUndoChange, this, &CalendarView::heldBackStepDone);
    connect(undo, &UndoManager::didRedoChange, this, &CalendarView::heldBackStepDone);

    m_displayItems = m_shown.page() ? m_shown.page()->arrangedDisplayItems() : QList<DisplayItem *>();
    m_drawnSelection = selectedItems();
    sizeToLayout();
}

CalendarView::~CalendarView() = default;

QRectF CalendarView::visibleRect() const
{
    if (const OVScrollView *scrollView = enclosingScrollView())
        return m_zoom.toPage(scrollView->visibleViewRect());
    return m_zoom.toPage(ViewRect{QRectF(rect())});
}

void CalendarView::scrollRectToVisible(const QRectF &pageRect)
{
    if (OVScrollView *scrollView = enclosingScrollView())
        scrollView->scrollViewRectToVisible(m_zoom.toView(pageRect));
}

bool CalendarView::autoscroll(const QPointF &pagePoint)
{
    const QRectF visible = visibleRect();
    if (visible.contains(pagePoint))
        return false;
    const QPointF before = visible.topLeft();
    scrollRectToVisible(QRectF(pagePoint, QSizeF(0, 0)));
    return visibleRect().topLeft() != before;
}

QRectF CalendarView::selectionBounds() const
{
    QRectF bounds;
    for (const DisplayItem *item : m_document.selectedDisplayItems())
        bounds |= item->geometry().visBounds();
    return bounds;
}

void CalendarView::setNeedsDisplayInRect(const QRectF &pageRect)
{
    update(m_zoom.pixelsCovering(pageRect));
}

OVScrollView *CalendarView::enclosingScrollView() const
{
    QWidget *viewport = parentWidget();
    return viewport ? qobject_cast<OVScrollView *>(viewport->parentWidget()) : nullptr;
}

bool CalendarView::isLentToOutput() const
{
    const CalendarLayout *layout = currentLayout();
    if (!layout)
        return false;
    const LayoutDrawingState &state = layout->drawingState();
    return state.calendarPrinting() || state.exportingCalendarToImage() || state.drawingToWeb();
}

void CalendarView::adjustSizeToScale()
{
    if (isLentToOutput())
        return;
    const QRectF selection = selectionBounds();
    const QPointF kept = selection.isNull() ? visibleRect().center() : selection.center();
    sizeToLayout();
    if (OVScrollView *scrollView = enclosingScrollView()) {
        scrollView->calendarViewResized();
        scrollView->centreOn(m_zoom.toView(kept));
    }
    update();
}

void CalendarView::sizeToLayout()
{
    const CalendarLayout *layout = currentLayout();
    m_zoom = layout ? PageZoom::fromPercent(layout->scale()) : PageZoom();
    m_pageSize = layout ? QSizeF(layout->width(), layout->height()) : QSizeF();
    resize(m_zoom.viewSize(m_pageSize));
}

void CalendarView::displayItemsChanged()
{
    // Followed even while the layout is lent out: the white page shows none
    // of them, and the user's page is back before the output lets go.
    const QList<DisplayItem *> items = m_shown.page() ? m_shown.page()->arrangedDisplayItems() : QList<DisplayItem *>();
    if (items == m_displayItems)
        return;
    m_displayItems = items;
    m_drawnBounds.clear();
    update();
}

void CalendarView::catchUpWithLayout()
{
    if (isLentToOutput())
        return;
    const CalendarLayout *layout = currentLayout();
    if (layout && (PageZoom::fromPercent(layout->scale()) != m_zoom
                   || QSizeF(layout->width(), layout->height()) != m_pageSize))
        adjustSizeToScale();
    displayItemsChanged();
    update();
}

void CalendarView::displayItemNeedsDisplay(const void *sender)
{
    for (const DisplayItem *item : std::as_const(m_displayItems)) {
        if (senderOf(item) != sender)
            continue;
        QRectF area = item->drawingCache().coveredRect();
        if (const auto drawn = m_drawnBounds.constFind(item); drawn != m_drawnBounds.cend())
            area |= *drawn;
        setNeedsDisplayInRect(area);
        return;
    }
}

void CalendarView::calendarEventsChanged()
{
    // Each element asks to be drawn again where the events change it.
    for (DisplayItem *item : std::as_const(m_displayItems))
        item->calendarEventsChanged();
}

void CalendarView::selectionChanged()
{
    const QSet<const DisplayItem *> selected = selectedItems();
    for (const DisplayItem *item : std::as_const(m_displayItems)) {
        if (selected.contains(item) != m_drawnSelection.contains(item))
            setNeedsDisplayInRect(item->drawingCache().coveredRect());
    }
    m_drawnSelection = selected;
}

void CalendarView::heldBackStepDone()
{
    if (m_heldBack.isEmpty())
        return;
    update(m_heldBack);
    m_heldBack = QRegion();
}

QSet<const DisplayItem *> CalendarView::selectedItems() const
{
    QSet<const DisplayItem *> selected;
    for (const DisplayItem *item : m_document.selectedDisplayItems())
        selected.insert(item);
    return selected;
}

void CalendarView::paintEvent(QPaintEvent *event)
{
    const UndoManager *undo = m_document.undoManager();
    if (undo->isUndoing() || undo->isRedoing()) {
        // The model is half changed: drawn once the step is done.
        m_heldBack += event->region();
        return;
    }
    QPainter painter(this);
    CalendarLayout *layout = currentLayout();
    if (!layout || isLentToOutput()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    const QRectF updateRect = m_zoom.toPage(ViewRect{QRectF(event->rect())});
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_zoom.factor(), m_zoom.factor());
    const PageDrawingPass::Look look{UserSettings::standard().colorForKey(OVBackstopColor),
                                     QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight),
                                     m_zoom.factor()};
    const QSet<const DisplayItem *> selected = selectedItems();
    PageDrawingPass(*layout, m_displayItems, selected, look).draw(painter, updateRect);
    for (const DisplayItem *item : std::as_const(m_displayItems)) {
        const QRectF covered = item->drawingCache().coveredRect();
        if (covered.intersects(updateRect))
            m_drawnBounds.insert(item, covered);
    }
    Q_EMIT pageDrawn(updateRect);
}

void CalendarView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::ZoomIn)) {
        m_document.pageNavigation().zoomIn();
        return;
    }
    if (event->matches(QKeySequence::ZoomOut)) {
        m_document.pageNavigation().zoomOut();
        return;
    }
    if (OVScrollView *scrollView = enclosingScrollView(); scrollView && scrollView->calendarViewKeyDown(*event))
        return;
    QWidget::keyPressEvent(event);
}

void CalendarView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Selected events are ringed in the focus colour.
    update();
}

void CalendarView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
