#pragma once

#include "panels/GuardedNamesTable.h"

// One of the preferred name lists (the twelve month names or the seven
// week-day names) as a table edited in place. Every edit writes the whole
// list to the setting; an emptied name takes the default name back, so the
// list keeps all its names. Editing may be guarded by the week-day names
// warning at `guardLocation`.
class PreferenceNamesTable : public GuardedNamesTable
{
    Q_OBJECT
public:
    PreferenceNamesTable(QString settingsKey, QString guardLocation, QWidget *parent = nullptr);
    ~PreferenceNamesTable() override;

    // Reads the setting again.
    void prepareContent();

private:
    QStringList names() const;
    QStringList defaultNames() const;
    void rowEdited(QTableWidgetItem *item);

    QString m_settingsKey;
    bool m_preparing = false;
};
