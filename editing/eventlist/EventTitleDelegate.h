#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

class Event;

// The title column: the event's kind icon, tinted by its fill, 6 points from
// the left and centred, then the title. The icons are kept per event until
// the next arrangement of the list, or until the fill or all-day state they
// were made for changes. A title of several lines shows its first line. The
// title is edited in place in a line editor, in the desktop's own colours;
// Escape abandons the edit.
class EventTitleDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int IconInset = 6;
    static constexpr int TextInset = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    void resetEventImages() { m_icons.clear(); }
    // How many icons were made since this delegate was; tests count misses.
    int iconsMade() const { return m_iconsMade; }

private:
    struct Entry
    {
        QImage icon;
        QColor color;
        bool allDay = false;
    };
    QImage iconFor(const Event &event) const;

    mutable QHash<const Event *, Entry> m_icons;
    mutable int m_iconsMade = 0;
};
