#include "editing/eventlist/EventTableHeader.h"

#include <QMouseEvent>
#include <QScopedValueRollback>

EventTableHeader::EventTableHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // A divider dragged resizes on a move, a double click on its own
    // event, and a column dragged elsewhere moves on the release.
    const auto setByHand = [this] {
        if (m_handling)
            Q_EMIT sectionsSetByHand();
    };
    connect(this, &QHeaderView::sectionResized, this, setByHand);
    connect(this, &QHeaderView::sectionMoved, this, setByHand);
}

template <typename Handler>
void EventTableHeader::byHand(Handler handler)
{
    const QScopedValueRollback handling(m_handling, true);
    handler();
}

void EventTableHeader::mousePressEvent(QMouseEvent *event)
{
    byHand([&] { QHeaderView::mousePressEvent(event); });
}

void EventTableHeader::mouseMoveEvent(QMouseEvent *event)
{
    byHand([&] { QHeaderView::mouseMoveEvent(event); });
}

void EventTableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    byHand([&] { QHeaderView::mouseReleaseEvent(event); });
}

void EventTableHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    byHand([&] { QHeaderView::mouseDoubleClickEvent(event); });
}
