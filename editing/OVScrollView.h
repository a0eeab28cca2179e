#pragma once

#include "editing/PageScrolling.h"
#include "editing/ViewCoordinates.h"

#include <QAbstractScrollArea>

class CalendarDocument;
class CalendarView;
class OVRulerView;
class PageOverlay;
class QKeyEvent;

// The scroll view a document window shows its page in: it holds the page
// view (CalendarView), scrolls it by whole view pixels, draws the page's
// shadow on the grey around it, handles the page keys the page view passes
// on, zooms with the wheel while Ctrl is held, and clears the selection when
// the grey beside the page is clicked. The selection's feedback lies over
// the page (PageOverlay); the rulers stand in the viewport's margins.
//
// The window puts it where the page goes:
//     auto *scroll = new OVScrollView(document, window);
//     scroll->calendarView().visibleRect();   // what the page shows
class OVScrollView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit OVScrollView(CalendarDocument &document, QWidget *parent = nullptr);
    ~OVScrollView() override;

    CalendarView &calendarView() const { return *m_calendarView; }
    PageOverlay &overlay() const { return *m_overlay; }
    OVRulerView &horizontalRuler() const { return *m_horizontalRuler; }
    OVRulerView &verticalRuler() const { return *m_verticalRuler; }

    // A key the page view did not take: the page keys scroll. Answers whether
    // the key was used.
    bool calendarViewKeyDown(const QKeyEvent &event);
    void scrollPage(PageScroll command);

    // The part of the page view in view, in its own coordinates.
    ViewRect visibleViewRect() const;
    // Scrolls as little as needed to show `rect` (its top-left part when it
    // is larger than the visible area).
    void scrollViewRectToVisible(const ViewRect &rect);
    // Scrolls so that `point` is in the middle of the visible area, as near as
    // the page's edges let it.
    void centreOn(const ViewPoint &point);
    // The page view changed its size: the scroll bars follow.
    void calendarViewResized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    // With Ctrl held the wheel zooms, one step a notch.
    void wheelEvent(QWheelEvent *event) override;

private:
    void placeCalendarView();
    // The rulers show in the viewport's margins as the "ShowRulers" setting says.
    void showRulersAsSet();
    void placeRulers();

    CalendarView *m_calendarView;
    PageOverlay *m_overlay;
    OVRulerView *m_horizontalRuler;
    OVRulerView *m_verticalRuler;
    // What the wheel turned with Ctrl held and has not zoomed yet.
    int m_wheelTurn = 0;
};
