#pragma once

#include "editing/PageZoom.h"
#include "editing/ShownPageWatch.h"
#include "graphics/SpacePoint.h"
#include "platform/commands/CommandTable.h"
#include "platform/notify/NotificationObserver.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class CalendarDocument;
struct ControlPointDescription;
class DisplayItemController;
class HandScroll;
class PageClipboard;
class PageContextMenu;
class PageDrops;
class PageMouse;
class PageViewCommands;
class PageViewHooks;
class CalendarLayout;
class DisplayItem;
class OVScrollView;
class QPainter;

// The page editing view of a document window: the current page of the
// document's current layout, drawn in page points with the layout's zoom
// applied as the painter's transform. The widget is the page's size times
// the zoom, its origin the page's top-left corner; it lives in an
// OVScrollView, which scrolls it. Screens with more pixels to the point get
// the page drawn at their resolution.
//
// It redraws from what it is told: an element's redraw request repaints what
// that element covered and covers now, the layout's repaints the page, a
// change of the events has the shown elements follow them; requests from
// other documents are ignored. A change of the zoom or of the page's size
// resizes the view, keeping the centre of the selection (or, with nothing
// selected, of the part in view) in the middle of the visible area.
//
// While the document's undo manager undoes or redoes, nothing is drawn: the
// parts asked for are repainted once the step is done. While its layout is
// printed or exported the view shows a white page and keeps its size and
// scroll position through the zooms the output goes through; it draws the
// page again when the layout asks after the output.
//
// The mouse edits the page (PageMouse): it selects, moves, resizes, turns
// and locks elements and hands presses to them; what the grids and titles
// ask of the page they are on is the view's PageViewHooks.
//
// The keys edit the selection: Delete and Backspace delete it, the arrows
// move it (a point a press, ten with Shift), each press one undo step; the
// page keys scroll. While it has the keyboard the view answers the element
// clipboard's commands (PageClipboard, PageViewCommands). Picture files
// dropped on it become pictures (PageDrops); a right click asks for the
// menu that fits what is under the pointer (PageContextMenu).
//
// The document must outlive the view.
class CalendarView : public QWidget, public CommandResponder
{
    Q_OBJECT
public:
    explicit CalendarView(CalendarDocument &document, QWidget *parent = nullptr);
    ~CalendarView() override;

    CalendarDocument &document() const { return m_document; }
    // The layout shown; null while the document shows none.
    CalendarLayout *currentLayout() const { return m_shown.layout(); }
    // The current page's elements, bottom first.
    const QList<DisplayItem *> &displayItems() const { return m_displayItems; }
    // What the view is sized for.
    PageZoom zoom() const { return m_zoom; }

    // In page points: the part of the page in view.
    QRectF visibleRect() const;
    // Scrolls as little as needed to bring `pageRect` into view (its
    // top-left part when it is larger than the view).
    void scrollRectToVisible(const QRectF &pageRect);
    // Scrolls towards a page point outside the part in view; answers whether
    // it scrolled.
    bool autoscroll(const QPointF &pagePoint);
    // The smallest rectangle holding every selected element; null without a
    // selection.
    QRectF selectionBounds() const;

    // Hit tests, topmost first (PageHitTesting).
    DisplayItem *displayItemAtPoint(const PagePoint &point) const;
    QList<DisplayItem *> displayItemsAtPoint(const PagePoint &point) const;
    QList<DisplayItem *> displayItemsInRect(const QRectF &pageRect) const;
    DisplayItem *selectedDisplayItemWithControlPointAtPoint(const PagePoint &point) const;
    // Half a handle's side in page points: handles are the same few screen
    // pixels at every zoom.
    qreal handleReach() const;
    // Nothing selected on the page nor in the event list.
    void clearSelection();
    // The handles of the selected elements on the page, a list for each
    // element, bottom first. None while the selection is moved, resized or
    // turned or a band is pulled: they would only hide what is under the
    // pointer.
    QList<QList<ControlPointDescription>> selectionPoints() const;

    // The rubber band being pulled, in page points; null when none.
    QRectF selectionRect() const { return m_selectionRect; }
    void setSelectionRect(const QRectF &pageRect);
    PageMouse &mouse() { return *m_mouse; }
    // A gesture stepped, started or ended: the feedback over the page follows.
    void gestureStepped();
    // The read-out by the pointer; null while none shows.
    QString infoString() const;

    ViewPoint viewPoint(const PagePoint &point) const { return m_zoom.toView(point.toPointF()); }
    PagePoint pagePoint(const ViewPoint &point) const { return PagePoint(m_zoom.toPage(point)); }

    // Whether the layout is being printed or exported: the view is lent out.
    bool isLentToOutput() const;
    // What the grids and titles ask of the page they are on.
    PageViewHooks &hooks() { return *m_hooks; }
    // The page's elements and their selection, and the commands on them.
    DisplayItemController &displayItemController() const { return *m_itemController; }
    PageClipboard &clipboard() const { return *m_clipboard; }
    PageContextMenu &contextMenu() const { return *m_contextMenu; }
    const CommandTable &commands() const override;
    // The arrow keys: direction 0 up, 1 down, 2 left, 3 right, by a point,
    // or ten with Shift alone.
    void moveSelection(int direction, Qt::KeyboardModifiers modifiers);

    // Whether the view has the keyboard.
    bool isCalendarViewFocused() const { return hasFocus(); }
    // While the page is dragged by hand, handles and print boundaries hide.
    bool isHandScrolling() const { return !m_handScroll.isNull(); }

    // Repaints the part of the page a rectangle covers.
    void setNeedsDisplayInRect(const QRectF &pageRect);
    // Repaints the whole page.
    void redrawPage();

Q_SIGNALS:
    // After each drawing pass, with the part of the page it drew.
    void pageDrawn(const QRectF &pageRect);
    // The selection, the band or a gesture changed what the overlay shows.
    void feedbackChanged();
    // The pointer moved over the view (the rulers mark it).
    void pointerMoved();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    OVScrollView *enclosingScrollView() const;
    // Resizes the view for the layout's zoom and page size, keeping the
    // point in the middle of the visible area.
    void adjustSizeToScale();
    void sizeToLayout();
    // The whole page is to be drawn again from the model as it then is.
    void noteWholePageStale();
    void redrawSelectedEventRings();
    void pageChanged();
    void displayItemsChanged();
    void catchUpWithLayout();
    void displayItemNeedsDisplay(const void *sender);
    void calendarEventsChanged();
    void selectionChanged();
    void heldBackStepDone();
    QSet<const DisplayItem *> selectedItems() const;
    void press(QMouseEvent &event, int clickCount);
    void drawPage(QPainter &painter, const QRegion &region);

    CalendarDocument &m_document;
    ShownPageWatch m_shown;
    PageZoom m_zoom;
    QSizeF m_pageSize;
    QList<DisplayItem *> m_displayItems;
    // Where each shown element was when it was last drawn, to repaint there
    // when it moves or goes.
    QHash<const DisplayItem *, QRectF> m_drawnBounds;
    QSet<const DisplayItem *> m_drawnSelection;
    // What was asked for while an undo or redo ran.
    QRegion m_heldBack;
    // The page as last drawn, so that what is shown over it (the overlay)
    // is a copy, not a drawing pass; and the part of it to draw again.
    // Views too large for it draw straight onto the screen.
    static constexpr qint64 MaxCachedPixels = 16'000'000;
    QPixmap m_pageCache;
    QRegion m_stale;
    // When the whole page was last set to be drawn afresh
    // (RedrawRequestClock): the layout's and the elements' requests from
    // before are met by that drawing (the window's first paint, for those
    // made while the document was read).
    quint64 m_wholePageStaleSince = 0;
    std::vector<NotificationObserver> m_observers;
    QRectF m_selectionRect;
    bool m_spacebarDown = false;
    // Another page was shown this turn: its selection is looked at after.
    bool m_pageSettling = false;
    QPointer<HandScroll> m_handScroll;
    std::unique_ptr<PageViewHooks> m_hooks;
    std::unique_ptr<DisplayItemController> m_itemController;
    std::unique_ptr<PageClipboard> m_clipboard;
    std::unique_ptr<PageViewCommands> m_commands;
    std::unique_ptr<PageDrops> m_drops;
    std::unique_ptr<PageContextMenu> m_contextMenu;
    // Last: a gesture still running goes before what it uses.
    std::unique_ptr<PageMouse> m_mouse;
};
