/*
 * Draws a focus ring over a scroll area's frame while its document widget itself has the focus.
 * The application's focus signal triggers a repaint, and the paint event then asks for the current
 * focus afresh, so no focus state is stored.
 */
#include "widgets/views/KWFocusRingScrollView.h"

#include <QApplication>
#include <QPainter>

KWFocusRingScrollView::KWFocusRingScrollView(QWidget *parent)
    : QScrollArea(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &KWFocusRingScrollView::focusChanged);
}

bool KWFocusRingScrollView::showsFocusRing() const
{
    return widget() && widget()->hasFocus();
}

bool KWFocusRingScrollView::event(QEvent *event)
{
    // The frame is the scroll area's own drawing; the ring goes over it.
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::Paint && showsFocusRing())
        drawFocusRing();
    return handled;
}

void KWFocusRingScrollView::focusChanged(QWidget *old, QWidget *now)
{
    // Focus moving between other widgets leaves the ring unchanged and needs no repaint.
    if (widget() && (old == widget() || now == widget()))
        update();
}

void KWFocusRingScrollView::drawFocusRing()
{
    const int width = frameWidth();
    if (width <= 0)
        return;
    QPainter painter(this);
    QPen ring(palette().color(QPalette::Active, QPalette::Highlight), width);
    ring.setJoinStyle(Qt::MiterJoin);
    painter.setPen(ring);
    // The pen is centred on its line: a frame of 3 is inset by 1.5 and the ring covers exactly
    // those 3 pixels.
    const qreal inset = width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
