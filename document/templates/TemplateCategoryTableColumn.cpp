/*
 * Paints separator rows as a bar and passes every other row, or one from a different model, to the
 * standard drawing.
 */
#include "document/templates/TemplateCategoryTableColumn.h"

#include "document/templates/TemplateCategoriesArrayController.h"

#include <QPainter>

void TemplateCategoryTableColumn::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const auto *categories = qobject_cast<const TemplateCategoriesArrayController *>(index.model());
    if (!categories || !categories->isSeparatorAtIndex(index.row())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRectF cell = option.rect;
    // A row 10 high at y 40 has its centre at 45, so the bar covers 44 to 46.
    painter->fillRect(QRectF(cell.x() + 2, cell.center().y() - 1, cell.width() - 4, 2), QColor(220, 220, 220));
}
