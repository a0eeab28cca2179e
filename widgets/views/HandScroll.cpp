/*
 * Scrolls an area by dragging its content. kw_scrollWithEvent finds the area and creates a filter
 * on the pressed view; the filter turns moves into scroll bar steps until the left button is
 * released, then removes and deletes itself. The view owns the filter, and both widgets are held
 * by guarded pointers.
 */
#include "widgets/views/HandScroll.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

HandScroll::HandScroll(QWidget &view, QAbstractScrollArea &scrollArea, const QPointF &globalStart)
    : QObject(&view)
    , m_view(&view)
    , m_scrollArea(&scrollArea)
    , m_previous(scrollArea.mapFromGlobal(globalStart))
{
    view.installEventFilter(this);
}

QAbstractScrollArea *HandScroll::enclosingScrollArea(const QWidget &view)
{
    for (QWidget *ancestor = view.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(ancestor);
        // Scroll bars and other children outside the viewport aren't scrolled content, so for them
        // the search goes on outwards.
        if (area && (area->viewport() == &view || area->viewport()->isAncestorOf(&view)))
            return area;
    }
    return nullptr;
}

bool HandScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (move->buttons() & Qt::LeftButton)
            scrollTo(move->globalPosition());
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Releasing another button is swallowed but doesn't end the drag.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return true;
        end();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

void HandScroll::scrollTo(const QPointF &globalPoint)
{
    if (!m_scrollArea) {
        end();
        return;
    }
    // Measured against the scroll area, which stays put; the view itself moves as it scrolls.
    const QPointF point = m_scrollArea->mapFromGlobal(globalPoint);
    const auto follow = [](QScrollBar *bar, qreal moved) {
        // Content follows the pointer, so the value runs against it: at 100, a move of 15 to the
        // right gives 85.
        const int origin = int(std::floor(bar->value() - moved));
        bar->setValue(std::clamp(origin, bar->minimum(), bar->maximum()));
    };
    follow(m_scrollArea->horizontalScrollBar(), point.x() - m_previous.x());
    follow(m_scrollArea->verticalScrollBar(), point.y() - m_previous.y());
    m_previous = point;
}

void HandScroll::end()
{
    if (m_view)
        m_view->removeEventFilter(this);
    // Runs inside the filter's own event handling, so deletion has to wait for the event loop.
    deleteLater();
}

HandScroll *kw_scrollWithEvent(QWidget &view, const QMouseEvent &mouseDown)
{
    if (mouseDown.type() != QEvent::MouseButtonPress || mouseDown.button() != Qt::LeftButton)
        return nullptr;
    QAbstractScrollArea *scrollArea = HandScroll::enclosingScrollArea(view);
    if (!scrollArea)
        return nullptr;
    // Deleted at once, so that two filters never scroll for the same move.
    for (HandScroll *running : view.findChildren<HandScroll *>(Qt::FindDirectChildrenOnly))
        delete running;
    return new HandScroll(view, *scrollArea, mouseDown.globalPosition());
}
