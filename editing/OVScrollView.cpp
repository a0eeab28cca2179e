/*
 * Hosts the page view, its overlay and the two rulers, and scrolls by moving the page view inside
 * the viewport. The scroll bars hold the scroll position: commands set their values, and
 * scrollContentsBy responds by placing the page view at the negated values and lining up the
 * rulers. The bars' ranges come from the sizes of page and viewport, so calendarViewResized has to
 * run after either changes.
 */
#include "editing/OVScrollView.h"

#include "document/CalendarDocument.h"
#include "editing/CalendarView.h"
#include "editing/OVRulerView.h"
#include "editing/PageOverlay.h"
#include "editing/PageShadow.h"
#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QScrollBar>

#include <cmath>

namespace {

// The grey the page lies on.
const QColor DeskColor(0x8a, 0x8a, 0x8a);
// What an arrow of a scroll bar moves, in view pixels.
constexpr int ScrollLineStep = 20;

} // namespace

// Members are initialised in the order they are declared, so m_calendarView must be declared ahead
// of the overlay and the rulers, which take it by reference.
OVScrollView::OVScrollView(CalendarDocument &document, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_calendarView(new CalendarView(document, viewport()))
    , m_overlay(new PageOverlay(*m_calendarView, *viewport()))
    , m_horizontalRuler(new OVRulerView(OVRulerView::Orientation::Horizontal, *m_calendarView, this))
    , m_verticalRuler(new OVRulerView(OVRulerView::Orientation::Vertical, *m_calendarView, this))
{
    viewport()->setAutoFillBackground(false);
    // Nothing under the grey and the shadow: the viewport paints it all.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setSingleStep(ScrollLineStep);
    verticalScrollBar()->setSingleStep(ScrollLineStep);
    // The rulers look up the gesture and the pointer while painting, so without these repaints
    // their marks would stay behind.
    for (OVRulerView *ruler : {m_horizontalRuler, m_verticalRuler}) {
        connect(m_calendarView, &CalendarView::feedbackChanged, ruler, qOverload<>(&QWidget::update));
        connect(m_calendarView, &CalendarView::pointerMoved, ruler, qOverload<>(&QWidget::update));
    }
    // Passing this as the context ends the connection with the widget. A change of units moves
    // nothing; placeRulers is called for the repaint it requests.
    connect(&UserSettings::standard(), &UserSettings::valueChanged, this, [this](const QString &key) {
        if (key == OVShowRulers)
            showRulersAsSet();
        else if (key == OVDisplayUnits)
            placeRulers();
    });
    showRulersAsSet();
    // Comes after the margins are set, because they change the viewport's size and with it the
    // scroll ranges.
    calendarViewResized();
}

void OVScrollView::showRulersAsSet()
{
    const bool shown = UserSettings::standard().boolForKey(OVShowRulers);
    const int margin = shown ? OVRulerView::Thickness : 0;
    // Set before placeRulers, which reads the viewport's geometry.
    setViewportMargins(margin, margin, 0, 0);
    m_horizontalRuler->setVisible(shown);
    m_verticalRuler->setVisible(shown);
    placeRulers();
}

void OVScrollView::placeRulers()
{
    const QRect area = viewport()->geometry();
    const int thickness = OVRulerView::Thickness;
    // The rulers are children of the scroll area, not of the viewport, so they can lie in its
    // margin: with the viewport at (16, 16) this one gets y = 0.
    m_horizontalRuler->setGeometry(area.left(), area.top() - thickness, area.width(), thickness);
    m_verticalRuler->setGeometry(area.left() - thickness, area.top(), thickness, area.height());
    // Setting an unchanged geometry repaints nothing, yet the scroll position or the unit may have
    // changed.
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

OVScrollView::~OVScrollView() = default;

bool OVScrollView::calendarViewKeyDown(const QKeyEvent &event)
{
    const std::optional<PageScroll> command = pageScrollForKey(event.key(), event.modifiers());
    if (!command)
        return false;
    scrollPage(*command);
    return true;
}

void OVScrollView::scrollPage(PageScroll command)
{
    const ViewRect bounds{QRectF(QPointF(0, 0), QSizeF(m_calendarView->size()))};
    scrollViewRectToVisible(scrolledVisibleRect(command, visibleViewRect(), bounds));
}

ViewRect OVScrollView::visibleViewRect() const
{
    const QRect shown(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
    // Cut to the page, so the grey beside a small page does not count: a page 300 pixels wide in a
    // viewport of 500 gives a width of 300.
    return {QRectF(shown & m_calendarView->rect())};
}

void OVScrollView::scrollViewRectToVisible(const ViewRect &rect)
{
    const QRectF visible(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                         QSizeF(viewport()->size()));
    // Finds the new start for one axis with the least movement. With 100 to 300 shown, wanting 350
    // to 400 gives 200, which puts its end at the edge; wanting 80 to 120 gives 80. A stretch
    // longer than the area is lined up by its start, as both ends cannot fit.
    const auto scrolled = [](double start, double length, double wantedStart, double wantedLength) {
        if (wantedStart < start || wantedLength > length)
            return wantedStart;
        if (wantedStart + wantedLength > start + length)
            return wantedStart + wantedLength - length;
        return start;
    };
    const QRectF &wanted = rect.value;
    horizontalScrollBar()->setValue(
        int(std::lround(scrolled(visible.x(), visible.width(), wanted.x(), wanted.width()))));
    verticalScrollBar()->setValue(
        int(std::lround(scrolled(visible.y(), visible.height(), wanted.y(), wanted.height()))));
}

void OVScrollView::centreOn(const ViewPoint &point)
{
    const QSize area = viewport()->size();
    // QScrollBar clamps values to its range, so a point near the page's border comes as close to
    // the centre as scrolling allows: x = 50 in an area 400 wide asks for -150 and gets 0.
    horizontalScrollBar()->setValue(int(std::lround(point.value.x() - area.width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(point.value.y() - area.height() / 2.0)));
}

void OVScrollView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), DeskColor);
    // Drawn after the grey, which would cover it, and around the page view's present place, so it
    // follows scrolling.
    drawPageShadow(painter, QRectF(m_calendarView->geometry()));
}

void OVScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    calendarViewResized();
}

// The distances are ignored: both calls work from the bars' absolute values, so no error can build
// up over many small scrolls.
void OVScrollView::scrollContentsBy(int, int)
{
    placeCalendarView();
    placeRulers();
}

void OVScrollView::mousePressEvent(QMouseEvent *event)
{
    // Only a click beside the page: what the page leaves pass is its own.
    if (m_calendarView->geometry().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    CalendarDocument &document = m_calendarView->document();
    document.setSelectedDisplayItems({});
    document.clearEventListSelection();
    // The scroll area takes no focus itself, so a click beside the page gives it to the page view.
    m_calendarView->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void OVScrollView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Touchpads turn in small parts of a notch: a step for each whole one.
    constexpr int Notch = 120;
    const int turn = event->angleDelta().y();
    // Turning back drops the part saved in the other direction: after 100, a turn of -30 counts
    // from 0, not from 100.
    if ((turn > 0) != (m_wheelTurn > 0))
        m_wheelTurn = 0;
    m_wheelTurn += turn;
    PageNavigation zoom = m_calendarView->document().pageNavigation();
    // What is left over waits for the next event: a sum of 300 makes two steps and leaves 60.
    for (; m_wheelTurn >= Notch; m_wheelTurn -= Notch)
        zoom.zoomIn();
    for (; m_wheelTurn <= -Notch; m_wheelTurn += Notch)
        zoom.zoomOut();
    event->accept();
}

void OVScrollView::calendarViewResized()
{
    const QSize page = m_calendarView->size();
    // A scroll bar that comes or goes changes the area the other one scrolls
    // over. A page just too large for one side with both bars and just small
    // enough without could flip them for ever: a few passes settle it.
    QSize area;
    // A default QSize is invalid and equals no viewport size, so the first pass runs. Setting a
    // range can show or hide a bar and resize the viewport, which calls for another pass.
    for (int pass = 0; pass < 3 && area != viewport()->size(); ++pass) {
        area = viewport()->size();
        // The maximum keeps the range at zero when the page fits: a page of 1000 in an area of 800
        // can scroll by 200, one of 500 not at all.
        horizontalScrollBar()->setRange(0, std::max(0, page.width() - area.width()));
        horizontalScrollBar()->setPageStep(area.width());
        verticalScrollBar()->setRange(0, std::max(0, page.height() - area.height()));
        verticalScrollBar()->setPageStep(area.height());
    }
    // If the bars' values did not change, scrollContentsBy was not called, so the page view and
    // the rulers are placed here as well.
    placeCalendarView();
    placeRulers();
}

void OVScrollView::placeCalendarView()
{
    // Negated because scrolling right moves the page left: a value of 120 puts its left edge at
    // -120.
    const QPoint at(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    if (m_calendarView->pos() != at)
        m_calendarView->move(at);
}
