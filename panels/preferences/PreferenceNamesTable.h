#pragma once

#include "panels/GuardedNamesTable.h"

// One of the preferred name lists (the month names or the week-day names)
// as a table edited in place, which can grow and shrink. Every change
// writes the whole list to the setting; an emptied name takes the default
// name of its row back (or stays as it was past the default names). Editing
// may be guarded by the week-day names warning at `guardLocation`.
class PreferenceNamesTable : public GuardedNamesTable
{
    Q_OBJECT
public:
    PreferenceNamesTable(QString settingsKey, QString guardLocation, QWidget *parent = nullptr);
    ~PreferenceNamesTable() override;

    // Reads the setting again.
    void prepareContent();
    // A new name above the first selected row, else at the end.
    void addName();
    // The selected rows go; the last name stays.
    void removeSelectedNames();

private:
    QStringList names() const;
    QStringList defaultNames() const;
    void rowEdited(QTableWidgetItem *item);
    void store(const QStringList &names);

    QString m_settingsKey;
    bool m_preparing = false;
};
