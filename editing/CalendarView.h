#pragma once

#include "editing/PageZoom.h"
#include "editing/ShownPageWatch.h"
#include "platform/notify/NotificationObserver.h"

#include <QHash>
#include <QList>
#include <QRegion>
#include <QSet>
#include <QWidget>

#include <vector>

class CalendarDocument;
class CalendarLayout;
class DisplayItem;
class OVScrollView;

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
// The document must outlive the view.
class CalendarView : public QWidget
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

    // Repaints the part of the page a rectangle covers.
    void setNeedsDisplayInRect(const QRectF &pageRect);

Q_SIGNALS:
    // After each drawing pass, with the part of the page it drew.
    void pageDrawn(const QRectF &pageRect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    OVScrollView *enclosingScrollView() const;
    // Whether the layout is being printed or exported: the view is lent out.
    bool isLentToOutput() const;
    // Resizes the view for the layout's zoom and page size, keeping the
    // point in the middle of the visible area.
    void adjustSizeToScale();
    void sizeToLayout();
    void displayItemsChanged();
    void catchUpWithLayout();
    void displayItemNeedsDisplay(const void *sender);
    void calendarEventsChanged();
    void selectionChanged();
    void heldBackStepDone();
    QSet<const DisplayItem *> selectedItems() const;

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
    std::vector<NotificationObserver> m_observers;
};
