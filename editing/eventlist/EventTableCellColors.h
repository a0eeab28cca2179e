#pragma once

#include <QColor>
#include <QStyleOptionViewItem>

// The text of the event list's cells: white on the table's selection, else
// a near black.
inline QColor eventTableCellTextColor(const QStyleOptionViewItem &option)
{
    if (option.state & QStyle::State_Selected)
        return Qt::white;
    static const QColor normal = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    return normal;
}
