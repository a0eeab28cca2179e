#pragma once

#include "widgets/icongrid/IconGridLayout.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class ItemArrayController;
class QScrollArea;

// The arranged items of a controller as a grid of preview pictures with
// their titles under them, inside a scroll area (put it there with
// QScrollArea::setWidget; it sizes itself to the area's width). A click or
// the arrow keys select an item through the controller; a double click
// posts KWGridViewItemDoubleClickedNotification with the view as sender.
class KWIconGridView : public QWidget
{
    Q_OBJECT

public:
    explicit KWIconGridView(ItemArrayController &templateArrayController, QWidget *parent = nullptr);

    // The scroll area's background behind the cells: a cool blue-grey.
    static QColor scrollViewBackgroundColor();

    const QList<QVariantMap> &itemsArray() const { return m_itemsArray; }
    void setItemsArray(const QList<QVariantMap> &items);

    void setCellSize(const QSizeF &size);
    const IconGridLayout &layout() const { return m_layout; }
    qreal tallestCaptionHeight() const { return m_tallestCaptionHeight; }

    // Fits the columns to the visible width and the height to the rows.
    void updateFrameSize();

Q_SIGNALS:
    void itemsArrayChanged();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static QScrollArea *enclosingScrollArea(const QWidget *viewport);
    void attachToScrollArea();
    void selectItemAt(const QPointF &point, int clickCount);
    void scrollItemToVisible(qsizetype index);
    void redrawFocusRing();
    std::optional<qsizetype> selection() const;
    void drawItem(QPainter &painter, qsizetype index, bool selected);
    // The item's picture at the size it is drawn, made once per item.
    QImage drawnPicture(qsizetype index);

    ItemArrayController &m_templateArrayController;
    QList<QVariantMap> m_itemsArray;
    QList<QImage> m_drawnPictures;
    IconGridLayout m_layout;
    qreal m_tallestCaptionHeight = 0;
    // The scroll area's viewport, never the scroll area itself: the viewport
    // outlives the scroll area's own destructor, during which it still sends
    // events here. The scroll area is reached as the viewport's parent
    // widget, and as a scroll area only on the user's actions.
    QPointer<QWidget> m_viewport;
};
