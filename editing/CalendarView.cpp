/*
 * Shows the current page of a document, keeps the widget sized to page and zoom, and turns Qt
 * input into page-point calls on its helper objects. Redraw requests arrive as notifications and
 * signals and mostly just mark areas: m_stale holds what the page cache must draw again, and
 * update() schedules paintEvent, which draws the stale part through drawPage and copies the cache
 * to the screen. Requests older than m_wholePageStaleSince are dropped as already met. m_zoom
 * converts between view and page coordinates, so sizeToLayout sets it before anything is drawn.
 * Undo, redo and output of the layout suspend normal drawing.
 */
#include "editing/CalendarView.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/LayoutIntervalPage.h"
#include "editing/DisplayItemController.h"
#include "editing/EditingConstants.h"
#include "editing/OVScrollView.h"
#include "editing/PageClipboard.h"
#include "editing/PageContextMenu.h"
#include "editing/PageDrawingPass.h"
#include "editing/PageDrops.h"
#include "editing/PageHitTesting.h"
#include "editing/PagePictureTips.h"
#include "editing/PageViewCommands.h"
#include "editing/PageViewHooks.h"
#include "editing/mouse/PageMouse.h"
#include "elements/cursors/ControlPointCursorShapes.h"
#include "elements/drawing/CalendarImagePainter.h"
#include "elements/items/ControlPointCursors.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ElementGeometry.h"
#include "elements/items/ItemConstants.h"
#include "grids/mouse/GridMouseEvent.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/notify/RedrawRequestClock.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "platform/undo/UndoManager.h"
#include "widgets/views/HandScroll.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <utility>

namespace {

// Notifications name model objects by their managed object.
const void *senderOf(const ManagedObject *object)
{
    // The conversion to ManagedObject happens before the one to void, so the address compared is
    // that of the managed object even if a derived class lays its bases out differently.
    return object;
}

} // namespace

CalendarView::CalendarView(CalendarDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_shown(document.calendar(),
              {[this] { adjustSizeToScale(); }, [this] { pageChanged(); }, [this] { displayItemsChanged(); }})
{
    // The page paints every pixel it covers; while an undo runs it paints
    // none and what was there stays.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Registered for no particular sender, so requests from other documents arrive too;
    // displayItemNeedsDisplay drops those whose sender is not on the shown page.
    m_observers.push_back(center.addObserver(DisplayItemNeedsDisplayNotification, nullptr,
                                             [this](const Notification &n) { displayItemNeedsDisplay(n.sender()); }));
    m_observers.push_back(center.addObserver(CalendarLayoutNeedsDisplayNotification, nullptr,
                                             [this](const Notification &n) {
                                                 // The null test comes first because without a layout
                                                 // senderOf gives null, and a notification without a
                                                 // sender would otherwise match it.
                                                 if (n.sender() && n.sender() == senderOf(currentLayout()))
                                                     catchUpWithLayout();
                                             }));
    m_observers.push_back(center.addObserver(CalendarEventsChangedNotification, nullptr,
                                             [this](const Notification &n) {
                                                 if (n.sender() && n.sender() == senderOf(m_shown.calendar()))
                                                     calendarEventsChanged();
                                             }));
    m_observers.push_back(center.addObserver(CalendarViewRedisplayNotification, nullptr,
                                             [this](const Notification &) { redrawPage(); }));
    m_observers.push_back(center.addObserver(SpacebarDownChangedNotification, nullptr, [this](const Notification &n) {
        m_spacebarDown = n.userInfo().value(SpacebarState).toBool();
        // During a gesture the cursor is left alone; only the flag changes, and the next press or
        // move acts on it.
        if (!m_mouse->isTracking())
            QWidget::setCursor(m_spacebarDown ? Qt::OpenHandCursor : Qt::ArrowCursor);
    }));
    // Without tracking, Qt delivers moves only while a button is down, and neither the handle
    // cursors nor pointerMoved would follow a free pointer.
    setMouseTracking(true);
    // The order matters: each helper takes references to ones built before it, such as PageMouse
    // to the hooks and the commands to both the clipboard and the item controller.
    m_hooks = std::make_unique<PageViewHooks>(*this);
    m_mouse = std::make_unique<PageMouse>(*this, *m_hooks);
    m_itemController = std::make_unique<DisplayItemController>(document, *this);
    m_clipboard = std::make_unique<PageClipboard>(document, *this, *m_itemController);
    m_commands = std::make_unique<PageViewCommands>(*this, *m_clipboard, *m_itemController);
    m_drops = std::make_unique<PageDrops>(*this, *m_itemController);
    m_contextMenu = std::make_unique<PageContextMenu>(*this, *m_itemController, *m_clipboard);
    setAcceptDrops(true);

    connect(&UserSettings::standard(), &UserSettings::valueChanged, this, [this](const QString &key) {
        if (key == OVBackstopColor)
            redrawPage();
    });
    connect(&document, &CalendarDocument::displayItemSelectionChanged, this, &CalendarView::selectionChanged);
    UndoManager *undo = document.undoManager();
    // Undo and redo end in the same slot, as paintEvent holds drawing back for both.
    connect(undo, &UndoManager::didUndoChange, this, &CalendarView::heldBackStepDone);
    connect(undo, &UndoManager::didRedoChange, this, &CalendarView::heldBackStepDone);

    // The starting elements and selection are taken over as they are, without wasSelected calls;
    // later changes are measured against these two.
    m_displayItems = m_shown.page() ? m_shown.page()->arrangedDisplayItems() : QList<DisplayItem *>();
    m_drawnSelection = selectedItems();
    // There is no scroll position to keep yet, so the plain resize is enough and adjustSizeToScale
    // is not needed.
    sizeToLayout();
    // Nothing is drawn yet: the first paint draws what it shows afresh.
    noteWholePageStale();
}

CalendarView::~CalendarView()
{
    // What a running gesture holds goes before the view it reports to. A
    // hand drag goes later, with the children, when this is no longer a view.
    m_mouse.reset();
    m_drops.reset();
    m_hooks.reset();
    if (m_handScroll)
        m_handScroll->disconnect(this);
}

const CommandTable &CalendarView::commands() const
{
    return m_commands->commands();
}

void CalendarView::moveSelection(int direction, Qt::KeyboardModifiers modifiers)
{
    // Other modifier bits are masked out: arrow keys can carry the keypad modifier, and the
    // comparison with Shift alone would then fail.
    const Qt::KeyboardModifiers held
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift alone gives ten points; Shift with Control, like any other combination, moves by one.
    const double step = held == Qt::ShiftModifier ? 10 : 1;
    // Indexed by direction, with y growing downwards: direction 0 with Shift gives (0, -1) times
    // 10, ten points up.
    static constexpr QPointF directions[]{{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    if (direction < 0 || direction > 3)
        return;
    m_itemController->offsetSelection(directions[direction] * step);
}

QRectF CalendarView::visibleRect() const
{
    if (const OVScrollView *scrollView = enclosingScrollView())
        return m_zoom.toPage(scrollView->visibleViewRect());
    // Outside a scroll view the whole widget counts as visible.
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
    // An empty rectangle asks for just the point itself to come into view, not for any margin
    // around it.
    scrollRectToVisible(QRectF(pagePoint, QSizeF(0, 0)));
    // Comparing positions tells whether anything moved: at the end of the scroll range the point
    // may still lie outside, yet the answer is false, so a caller repeating the call can stop.
    return visibleRect().topLeft() != before;
}

DisplayItem *CalendarView::displayItemAtPoint(const PagePoint &point) const
{
    const QSet<const DisplayItem *> selected = selectedItems();
    return PageHitTesting(m_displayItems, selected, handleReach()).displayItemAtPoint(point);
}

QList<DisplayItem *> CalendarView::displayItemsAtPoint(const PagePoint &point) const
{
    const QSet<const DisplayItem *> selected = selectedItems();
    return PageHitTesting(m_displayItems, selected, handleReach()).displayItemsAtPoint(point);
}

QList<DisplayItem *> CalendarView::displayItemsInRect(const QRectF &pageRect) const
{
    const QSet<const DisplayItem *> selected = selectedItems();
    return PageHitTesting(m_displayItems, selected, handleReach()).displayItemsInRect(pageRect);
}

DisplayItem *CalendarView::selectedDisplayItemWithControlPointAtPoint(const PagePoint &point) const
{
    const QSet<const DisplayItem *> selected = selectedItems();
    return PageHitTesting(m_displayItems, selected, handleReach()).selectedDisplayItemWithControlPointAtPoint(point);
}

qreal CalendarView::handleReach() const
{
    // Dividing by the zoom keeps the reach constant on screen: at a factor of 2 it covers half as
    // many page points as at 1.
    return ElementGeometry::HandleReach / m_zoom.factor();
}

void CalendarView::clearSelection()
{
    m_document.setSelectedDisplayItems({});
    m_document.clearEventListSelection();
}

QList<QList<ControlPointDescription>> CalendarView::selectionPoints() const
{
    QList<QList<ControlPointDescription>> points;
    switch (m_mouse->gesture()) {
    case PageMouse::Gesture::Moving:
    case PageMouse::Gesture::Resizing:
    case PageMouse::Gesture::Rotating:
    case PageMouse::Gesture::Band:
        return points;
    // A grid drag does not move the elements themselves, so their handles stay, as they do with no
    // gesture at all.
    case PageMouse::Gesture::None:
    case PageMouse::Gesture::GridDrag:
        break;
    }
    for (const DisplayItem *item : m_itemController->visibleSelectedDisplayItems())
        points.append(ControlPointCursors(*item).controlPointsAndCursors(0));
    return points;
}

void CalendarView::setSelectionRect(const QRectF &pageRect)
{
    // An unchanged band sends no signal, so a pointer resting in place costs the overlay nothing.
    if (pageRect == m_selectionRect)
        return;
    m_selectionRect = pageRect;
    gestureStepped();
}

void CalendarView::gestureStepped()
{
    Q_EMIT feedbackChanged();
}

QString CalendarView::infoString() const
{
    return m_hooks->infoString();
}

QRectF CalendarView::selectionBounds() const
{
    // Uniting with a null rectangle yields the other one, so the first element sets the bounds and
    // an empty selection leaves them null, which callers test with isNull.
    QRectF bounds;
    for (const DisplayItem *item : m_document.selectedDisplayItems())
        bounds |= item->geometry().visBounds();
    return bounds;
}

void CalendarView::setNeedsDisplayInRect(const QRectF &pageRect)
{
    const QRect pixels = m_zoom.pixelsCovering(pageRect);
    // Both steps are needed: update() alone would copy the old pixels from the cache again, and
    // m_stale alone would wait for some other repaint.
    m_stale += pixels;
    update(pixels);
}

void CalendarView::redrawPage()
{
    noteWholePageStale();
    m_stale = rect();
    update();
}

// Later requests are compared strictly against this mark: one that is not newer is taken as met by
// the whole-page drawing and causes no repaint of its own.
void CalendarView::noteWholePageStale()
{
    // A page lent out is drawn white: the layout asks again after the output.
    if (!isLentToOutput())
        m_wholePageStaleSince = RedrawRequestClock::now();
}

OVScrollView *CalendarView::enclosingScrollView() const
{
    // A scroll area's content is a child of its viewport, which is a child of the scroll area,
    // hence the two steps up. A view placed anywhere else gets null.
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
    // A title being edited is written back first: its editor is placed and
    // scaled for the zoom it began at.
    if (m_hooks->isEditingTitle())
        m_document.endTextEditing();
    // The point to keep is worked out in page points before sizeToLayout replaces m_zoom, because
    // visibleRect still needs the old factor. Afterwards the new zoom places it: page point (100,
    // 50) sits at (100, 50) in the view at factor 1 and at (200, 100) at factor 2.
    const QRectF selection = selectionBounds();
    const QPointF kept = selection.isNull() ? visibleRect().center() : selection.center();
    sizeToLayout();
    if (OVScrollView *scrollView = enclosingScrollView()) {
        // The scroll view hears of the new size first; the centring that follows is given in the
        // new view coordinates.
        scrollView->calendarViewResized();
        scrollView->centreOn(m_zoom.toView(kept));
    }
    redrawPage();
}

void CalendarView::sizeToLayout()
{
    const CalendarLayout *layout = currentLayout();
    // Without a layout the zoom falls back to its default and the page size to an empty one. Both
    // values are remembered so that catchUpWithLayout can tell whether the layout has changed
    // since.
    m_zoom = layout ? PageZoom::fromPercent(layout->scale()) : PageZoom();
    m_pageSize = layout ? QSizeF(layout->width(), layout->height()) : QSizeF();
    resize(m_zoom.viewSize(m_pageSize));
}

void CalendarView::displayItemsChanged()
{
    // Followed even while the layout is lent out: the white page shows none
    // of them, and the user's page is back before the output lets go.
    const QList<DisplayItem *> items = m_shown.page() ? m_shown.page()->arrangedDisplayItems() : QList<DisplayItem *>();
    // The comparison includes the order, so restacking the same elements also counts as a change
    // and repaints the page.
    if (items == m_displayItems)
        return;
    m_displayItems = items;
    // The bounds are keyed by plain pointers, so entries of elements that left the page must not
    // outlive this switch; the full redraw covers the places they occupied.
    m_drawnBounds.clear();
    redrawPage();
}

void CalendarView::pageChanged()
{
    displayItemsChanged();
    // The page's elements are all there is to select: what stays selected
    // on the page left behind would show its handles over the new page and
    // take the presses there. Looked at once the turn is over, as a change
    // of the calendar's dates passes through other pages on its way back to
    // the one shown; output pages through without the selection noticing.
    if (std::exchange(m_pageSettling, true))
        return;
    // However many pages are passed through in one turn, m_pageSettling lets only the first
    // schedule this check.
    EventLoopTurn::atEnd(
        EventLoopTurn::UpdateBoundViews,
        [this] {
            // Cleared before the selection is touched, so a page change set off by that can
            // schedule a check of its own.
            m_pageSettling = false;
            if (!isLentToOutput())
                m_itemController->keepSelectionOnPage();
        },
        this);
}

void CalendarView::catchUpWithLayout()
{
    if (isLentToOutput())
        return;
    const CalendarLayout *layout = currentLayout();
    // Only a real change of zoom or page size resizes the view; other requests leave the scroll
    // position alone.
    if (layout && (PageZoom::fromPercent(layout->scale()) != m_zoom
                   || QSizeF(layout->width(), layout->height()) != m_pageSize))
        adjustSizeToScale();
    displayItemsChanged();
    // If the resize or the new element list has already called redrawPage, the mark has moved past
    // this request and the page is not set to be drawn a second time.
    if (layout && layout->lastDisplayRequest() > m_wholePageStaleSince)
        redrawPage();
    Q_EMIT feedbackChanged();
}

void CalendarView::displayItemNeedsDisplay(const void *sender)
{
    for (const DisplayItem *item : std::as_const(m_displayItems)) {
        if (senderOf(item) != sender)
            continue;
        // Asked for before the whole page was set to be drawn, it is drawn with it.
        if (item->redraw().lastDisplayRequest() > m_wholePageStaleSince) {
            QRectF area = item->drawingCache().coveredRect();
            // The place where the element was last drawn is added to where it is now, or its old
            // image would stay behind: moved from x 10 to 60 over to 40 to 90, it repaints 10 to
            // 90.
            if (const auto drawn = m_drawnBounds.constFind(item); drawn != m_drawnBounds.cend())
                area |= *drawn;
            setNeedsDisplayInRect(area);
        }
        // Its handles follow it.
        if (m_drawnSelection.contains(item))
            Q_EMIT feedbackChanged();
        // The sender is one single element, so the search ends here; a sender found nowhere in the
        // list changes nothing.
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
    {
        // Selecting is never a step to undo, whatever the elements do on it.
        const UndoManager::RegistrationOff noUndo(m_document.undoManager());
        // Only differences are acted on: going from A and B to B and C tells A it is unselected
        // and C it is selected, while B is left alone. Selected elements that are not on the shown
        // page are not told.
        for (DisplayItem *item : std::as_const(m_displayItems)) {
            const bool isSelected = selected.contains(item);
            if (isSelected == m_drawnSelection.contains(item))
                continue;
            item->wasSelected(isSelected ? ElementSelection::Selected : ElementSelection::Unselected);
            setNeedsDisplayInRect(item->drawingCache().coveredRect());
        }
    }
    // Replaced only after the loop, which compares against the previous selection.
    m_drawnSelection = selected;
    m_document.updatePanels();
    gestureStepped();
}

void CalendarView::heldBackStepDone()
{
    Q_EMIT feedbackChanged();
    if (m_heldBack.isEmpty())
        return;
    // The areas were left in m_stale when they were held back, so the paint this schedules draws
    // them from the finished model.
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
    const qreal pixelRatio = devicePixelRatioF();
    const QSize cacheSize = size() * pixelRatio;
    // Counted in device pixels and in 64 bits, so a huge zoom cannot overflow int. At a pixel
    // ratio of 2 a 2500 by 1500 view needs 5000 by 3000, or 15 million, and is cached; 2500 by
    // 2000 needs 20 million and is not.
    const bool cached = qint64(cacheSize.width()) * cacheSize.height() <= MaxCachedPixels;
    if (!cached)
        m_pageCache = QPixmap();
    else if (m_pageCache.size() != cacheSize || m_pageCache.devicePixelRatio() != pixelRatio) {
        // A new pixmap has undefined contents, so it is filled white in case an undo keeps the
        // page from being drawn now, and everything is marked stale.
        m_pageCache = QPixmap(cacheSize);
        m_pageCache.setDevicePixelRatio(pixelRatio);
        m_pageCache.fill(Qt::white);
        m_stale = rect();
    }
    const UndoManager *undo = m_document.undoManager();
    // With a cache, the copy below still shows the page as last drawn; without one the method
    // returns unpainted and the old screen contents remain.
    if (undo->isUndoing() || undo->isRedoing()) {
        // The model is half changed: drawn once the step is done.
        m_heldBack += event->region();
    } else if (!cached) {
        // Here the event's region alone decides what is drawn. m_stale is not consulted, and it is
        // set to the whole view when a cache is next made.
        QPainter painter(this);
        drawPage(painter, event->region());
        return;
    } else if (const QRegion stale = m_stale & event->region(); !stale.isEmpty()) {
        // Only the stale part that was asked for is drawn; stale parts elsewhere wait for their
        // own paint. This painter ends with the block, before the pixmap is read below.
        QPainter cachePainter(&m_pageCache);
        drawPage(cachePainter, stale);
        m_stale -= stale;
    }
    if (!cached)
        return;
    // What the overlay or the window asks for again is copied, not drawn.
    QPainter painter(this);
    // The target is in widget units but the source in device pixels: at ratio 2, a part at (10,
    // 20) sized 30 by 40 is copied from (20, 40) sized 60 by 80.
    for (const QRect &part : event->region())
        painter.drawPixmap(part, m_pageCache, QRectF(QPointF(part.topLeft()) * pixelRatio, QSizeF(part.size()) * pixelRatio));
}

void CalendarView::drawPage(QPainter &painter, const QRegion &region)
{
    // Set before the scale, since the region is in widget coordinates. The page rectangle used
    // further down is only its bounding box, so the clip is what protects pixels between separate
    // parts.
    painter.setClipRegion(region);
    CalendarLayout *layout = currentLayout();
    if (!layout || isLentToOutput()) {
        painter.fillRect(region.boundingRect(), Qt::white);
        return;
    }
    const QRectF updateRect = m_zoom.toPage(ViewRect{QRectF(region.boundingRect())});
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_zoom.factor(), m_zoom.factor());
    const PageDrawingPass::Look look{UserSettings::standard().colorForKey(OVBackstopColor),
                                     QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight),
                                     m_zoom.factor()};
    const QSet<const DisplayItem *> selected = selectedItems();
    {
        // A page turn never waits on a photo: pictures are decoded for the
        // screen by workers, and drawn when they arrive.
        const auto decodingLater = CalendarImagePainter::decodingForScreenLater();
        PageDrawingPass(*layout, m_displayItems, selected, look).draw(painter, updateRect);
    }
    // Read after the pass, when the drawing caches match what was drawn. Elements outside the
    // updated area keep their earlier entry, because their last image has not been painted over.
    for (const DisplayItem *item : std::as_const(m_displayItems)) {
        const QRectF covered = item->drawingCache().coveredRect();
        if (covered.intersects(updateRect))
            m_drawnBounds.insert(item, covered);
    }
    // Sent only after a real drawing pass; the white page of a lent layout and plain copies from
    // the cache do not reach this.
    Q_EMIT pageDrawn(updateRect);
}

bool CalendarView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        PagePictureTips::show(*this, *static_cast<QHelpEvent *>(event));
        // Reported as handled whether or not a tip appeared, so the event does not travel on to
        // the parent.
        return true;
    }
    return QWidget::event(event);
}

void CalendarView::keyPressEvent(QKeyEvent *event)
{
    // With no gesture running Escape is not consumed here and goes on to the scroll view or the
    // base class.
    if (event->key() == Qt::Key_Escape && m_mouse->isTracking()) {
        m_mouse->cancel();
        return;
    }
    if (event->matches(QKeySequence::ZoomIn)) {
        m_document.pageNavigation().zoomIn();
        return;
    }
    if (event->matches(QKeySequence::ZoomOut)) {
        m_document.pageNavigation().zoomOut();
        return;
    }
    const Qt::KeyboardModifiers held
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // With a modifier held the key does nothing, and goes no further.
        if (held == Qt::NoModifier && !m_itemController->visibleSelectedDisplayItems().isEmpty())
            m_clipboard->deleteSelection(PageClipboard::SelfHandling::Allowed);
        return;
    case Qt::Key_Up:
        moveSelection(0, event->modifiers());
        return;
    case Qt::Key_Down:
        moveSelection(1, event->modifiers());
        return;
    case Qt::Key_Left:
        moveSelection(2, event->modifiers());
        return;
    case Qt::Key_Right:
        moveSelection(3, event->modifiers());
        return;
    case Qt::Key_F10:
        // The keyboard's way to the context menu, beside the Menu key.
        if (held == Qt::ShiftModifier) {
            // The empty positions are not read: for any reason but Mouse, contextMenuEvent works
            // out the place from the selection or the visible area.
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            contextMenuEvent(&menuEvent);
            return;
        }
        break;
    default:
        break;
    }
    // Keys not claimed above are offered to the scroll view, and what it declines goes to QWidget,
    // which lets the parent have it.
    if (OVScrollView *scrollView = enclosingScrollView(); scrollView && scrollView->calendarViewKeyDown(*event))
        return;
    QWidget::keyPressEvent(event);
}

void CalendarView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_mouse->isTracking())
        return;
    // From the keyboard, the menu is for the middle of the selection (or of what is in view).
    const QRectF selection = selectionBounds();
    const PagePoint point = event->reason() == QContextMenuEvent::Mouse
        ? pagePoint(ViewPoint{QPointF(event->pos())})
        : PagePoint(selection.isNull() ? visibleRect().center() : selection.center());
    const std::unique_ptr<QMenu> menu = m_contextMenu->menuForPoint(point, this);
    // A click opens the menu exactly at the pointer; otherwise the chosen page point is converted
    // through the view to the screen.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : mapToGlobal(viewPoint(point).value.toPoint());
    // exec returns only once the menu has closed, so the pointer that owns it can delete it at the
    // end of this method.
    menu->exec(at);
}

void CalendarView::dragEnterEvent(QDragEnterEvent *event)
{
    m_drops->dragEntered(*event);
}

void CalendarView::dragMoveEvent(QDragMoveEvent *event)
{
    m_drops->dragMoved(*event);
}

void CalendarView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_drops->dragLeft();
}

void CalendarView::dropEvent(QDropEvent *event)
{
    m_drops->dropped(*event);
}

void CalendarView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    redrawSelectedEventRings();
}

void CalendarView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // A pop-up taking the keyboard does not call off the gesture under it.
    if (event->reason() != Qt::PopupFocusReason)
        m_mouse->cancel();
    redrawSelectedEventRings();
}

// Selected events are ringed in the focus colour while the page has the
// keyboard, in grey otherwise; nothing else on the page follows the focus,
// so with no event selected a window switch leaves the page as it is.
void CalendarView::redrawSelectedEventRings()
{
    if (!m_document.selectedEvents().isEmpty())
        redrawPage();
}

void CalendarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Losing the active window ends a gesture even where focusOutEvent spared it because a pop-up
    // took the keyboard.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_mouse->cancel();
}

void CalendarView::mousePressEvent(QMouseEvent *event)
{
    press(*event, 1);
}

void CalendarView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this in place of the second press, so a double click reaches PageMouse as a press
    // with count 1, a release, then a press with count 2.
    press(*event, 2);
}

void CalendarView::press(QMouseEvent &event, int clickCount)
{
    if (event.button() != Qt::LeftButton) {
        QWidget::mousePressEvent(&event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (m_spacebarDown) {
        // With the spacebar down the press drags the page by hand and is not passed to PageMouse,
        // so nothing gets selected or moved.
        m_handScroll = kw_scrollWithEvent(*this, event);
        if (m_handScroll) {
            // By the time destroyed is sent, QPointer has already been cleared, so whoever answers
            // this signal finds isHandScrolling false and can show the handles again.
            connect(m_handScroll, &QObject::destroyed, this, &CalendarView::feedbackChanged);
            Q_EMIT feedbackChanged();
        }
        return;
    }
    m_mouse->pressed(GridMouseEvent{pagePoint(ViewPoint{event.position()}), event.modifiers(), clickCount});
}

void CalendarView::mouseMoveEvent(QMouseEvent *event)
{
    const PagePoint point = pagePoint(ViewPoint{event->position()});
    // Sent before the early returns, so the rulers follow the pointer during gestures and with the
    // spacebar down as well.
    Q_EMIT pointerMoved();
    if (m_mouse->isTracking()) {
        m_mouse->dragged(GridMouseEvent{point, event->modifiers(), 1});
        return;
    }
    // The open hand set by the spacebar handler stays; going on would replace it with a handle's
    // cursor or remove it.
    if (m_spacebarDown)
        return;
    // Over a handle of a selected element, the cursor tells what a press there does.
    if (DisplayItem *item = selectedDisplayItemWithControlPointAtPoint(point)) {
        const int handle = item->geometry().hitTestInControlPoint(point.toPointF(), handleReach());
        // A handle without a cursor for these modifiers falls through to the reset below.
        if (const auto cursor = ControlPointCursors(*item).cursorForControlPoint(handle, keyModifiersFromQt(event->modifiers()))) {
            QWidget::setCursor(controlPointQCursor(*cursor));
            return;
        }
    }
    QWidget::unsetCursor();
}

void CalendarView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Forwarded without asking isTracking, so PageMouse has to accept a release when no gesture is
    // running, for example after Escape cancelled it.
    m_mouse->released(GridMouseEvent{pagePoint(ViewPoint{event->position()}), event->modifiers(), 1});
}
