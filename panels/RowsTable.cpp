/*
 * Computes the table's size hints from its row count, and has the layout ask again whenever rows
 * are inserted or removed.
 */
#include "panels/RowsTable.h"

#include <QHeaderView>

#include <algorithm>

RowsTable::RowsTable(int rows, int columns, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
    // One line of text plus 6 pixels; heightForRows relies on all rows having this default height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &QWidget::updateGeometry);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &QWidget::updateGeometry);
}

RowsTable::~RowsTable() = default;

int RowsTable::heightForRows(int rows) const
{
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    return rows * verticalHeader()->defaultSectionSize() + header + 2 * frameWidth();
}

QSize RowsTable::sizeHint() const
{
    return {QTableWidget::sizeHint().width(), heightForRows(rowCount())};
}

QSize RowsTable::minimumSizeHint() const
{
    // With 2 rows the minimum is 2 rows high, with 10 it is 3.
    return {QTableWidget::minimumSizeHint().width(), heightForRows(std::min(rowCount(), LeastRowsShown))};
}
