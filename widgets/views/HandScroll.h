#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QAbstractScrollArea;
class QMouseEvent;
class QWidget;

// Scrolling a view by dragging it with the hand: from a left press in the
// view until the button goes up, the enclosing scroll area's content
// follows the pointer, as far as the scroll area lets it go.
//
// Where the original ran a mouse loop, the drag runs as an event filter on
// the view that took the press (it holds the mouse until the release) and
// swallows the view's moves and its release while it runs; it ends itself
// at the release and goes with the view. Scroll bars are taken to count
// pixels, as those of scroll areas that hold a document view do.
class HandScroll : public QObject
{
    Q_OBJECT
public:
    HandScroll(QWidget &view, QAbstractScrollArea &scrollArea, const QPointF &globalStart);

    // The nearest scroll area whose viewport holds `view` (or is it).
    static QAbstractScrollArea *enclosingScrollArea(const QWidget &view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrollTo(const QPointF &globalPoint);
    void end();

    QPointer<QWidget> m_view;
    QPointer<QAbstractScrollArea> m_scrollArea;
    QPointF m_previous; // in the scroll area's coordinates
};

// Starts a hand scroll of the view's enclosing scroll area with the left
// press `mouseDown`, ending one still running on the view. Answers the
// scroll, which goes away when it ends; null, having done nothing, for a
// view without an enclosing scroll area or for any other event.
HandScroll *kw_scrollWithEvent(QWidget &view, const QMouseEvent &mouseDown);
