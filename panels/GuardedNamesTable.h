#pragma once

#include "panels/RowsTable.h"

// A one-column table of names edited in place, whose edits may first have
// to pass the week-day names warning at a place (an empty place edits
// freely).
class GuardedNamesTable : public RowsTable
{
    Q_OBJECT
public:
    explicit GuardedNamesTable(QString guardLocation, QWidget *parent = nullptr);
    ~GuardedNamesTable() override;

    const QString &guardLocation() const { return m_guardLocation; }
    using QTableWidget::edit;
    // Whether a name is being edited now.
    bool isEditing() const { return state() == EditingState; }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    // The row's text, created as needed.
    void setRowText(int row, const QString &text);

private:
    QString m_guardLocation;
};
