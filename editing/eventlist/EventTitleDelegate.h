#pragma once

#include "editing/eventlist/MeasuredInFont.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

#include <utility>

class Event;

// The title column: the event's kind icon, tinted by its fill, 6 points from
// the left and centred, then the title. The icons are kept by what they are
// made from (kind, all-day state and tint) until the next arrangement of the
// list: kept by event, a row gone and a new event at its address would show
// the old icon. The titles' widths, which fit the column, are kept by text
// while the list's font stays (MeasuredInFont). A title of several lines
// shows its first line. The title is edited in place in a line editor, in
// the desktop's own colours; Escape abandons the edit.
class EventTitleDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int IconInset = 6;
    static constexpr int TextInset = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // As wide as the icon and the title's first line.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    void resetEventImages() { m_icons.clear(); }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QImage iconFor(const Event &event) const;

    // The tint, then the kind and all-day state.
    using IconKey = std::pair<quint64, int>;
    mutable QHash<IconKey, QImage> m_icons;
    // By the title's first line; also the height of a line.
    mutable MeasuredInFont<QString> m_textWidths;
};
