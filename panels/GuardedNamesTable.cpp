/*
 * Sets up a headerless, single-column table and puts the week-day names warning in front of its
 * in-place editing. The check sits in edit, which the item view calls for each possible trigger,
 * so it has to tell real edits from mere attempts.
 */
#include "panels/GuardedNamesTable.h"

#include "panels/WeekDayNamesWarning.h"

#include <QHeaderView>

GuardedNamesTable::GuardedNamesTable(QString guardLocation, QWidget *parent)
    : RowsTable(0, 1, parent)
    , m_guardLocation(std::move(guardLocation))
{
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked);
}

GuardedNamesTable::~GuardedNamesTable() = default;

bool GuardedNamesTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Ask only where an edit would really begin.
    const bool begins = index.isValid() && state() != EditingState
                        && (trigger == AllEditTriggers || (editTriggers() & trigger));
    // The warning is tested last because asking may involve the user; an empty location or a
    // trigger that starts nothing never gets that far.
    if (begins && !m_guardLocation.isEmpty() && !WeekDayNamesWarning::shared().allowEditing(m_guardLocation))
        return false;
    return RowsTable::edit(index, trigger, event);
}

void GuardedNamesTable::setRowText(int row, const QString &text)
{
    QTableWidgetItem *cell = item(row, 0);
    // A QTableWidget cell has no item until one is set. The table owns the item from setItem on,
    // and later calls reuse it.
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, 0, cell);
    }
    cell->setText(text);
}
