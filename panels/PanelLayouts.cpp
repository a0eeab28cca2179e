#include "panels/PanelLayouts.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QTableView>

QFormLayout *makePanelForm(QWidget *tab)
{
    auto *form = new QFormLayout(tab);
    form->setContentsMargins(12, 12, 12, 4);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    return form;
}

void keepEveryRowShown(QTableView &table)
{
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto fit = [&table] {
        const int frame = 2 * table.frameWidth();
        const int header = table.horizontalHeader()->isHidden() ? 0 : table.horizontalHeader()->sizeHint().height();
        table.setFixedHeight(table.verticalHeader()->length() + header + frame);
    };
    QObject::connect(table.model(), &QAbstractItemModel::rowsInserted, &table, fit);
    QObject::connect(table.model(), &QAbstractItemModel::rowsRemoved, &table, fit);
    fit();
}
