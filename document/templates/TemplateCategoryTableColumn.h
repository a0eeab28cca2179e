#pragma once

#include <QStyledItemDelegate>

// Draws the category list's rows: a separator row as a light grey bar
// 2 points high across the row's middle, the others as usual.
class TemplateCategoryTableColumn : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
