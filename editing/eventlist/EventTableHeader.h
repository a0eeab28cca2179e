#pragma once

#include <QHeaderView>

// The event table's column header. It tells apart the widths and places
// the user gives its sections with the mouse (a divider dragged or double
// clicked, a column dragged elsewhere) from those the program gives them
// (a fit to the list's width, the document's columns restored): only the
// user's are kept.
class EventTableHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit EventTableHeader(QWidget *parent = nullptr);

Q_SIGNALS:
    // A section was resized or moved by the user's hand.
    void sectionsSetByHand();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    template <typename Handler>
    void byHand(Handler handler);

    bool m_handling = false;
};
