/*
 * Edits a list of names with the user setting as the only copy. Each change reads names(), alters
 * that list and passes it to store(), which writes it whole and fills the table again. The
 * m_preparing flag keeps cells filled by code from being taken for edits.
 */
#include "panels/preferences/PreferenceNamesTable.h"

#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "model/PreferredCalendarSettings.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <functional>

PreferenceNamesTable::PreferenceNamesTable(QString settingsKey, QString guardLocation, QWidget *parent)
    : GuardedNamesTable(std::move(guardLocation), parent)
    , m_settingsKey(std::move(settingsKey))
{
    setObjectName(m_settingsKey);
    connect(this, &QTableWidget::itemChanged, this, &PreferenceNamesTable::rowEdited);
    connect(&UserSettings::standard(), &UserSettings::valueChanged, this, [this](const QString &key) {
        if (key == m_settingsKey)
            prepareContent();
    });
    prepareContent();
}

PreferenceNamesTable::~PreferenceNamesTable() = default;

QStringList PreferenceNamesTable::names() const
{
    const UserSettings &settings = UserSettings::standard();
    // Without a readable stored list the preferred names are used, so the first edit stores a
    // complete list.
    if (const std::optional<QStringList> stored = intervalNamesOfList(settings.objectForKey(m_settingsKey)))
        return *stored;
    return m_settingsKey == OVMonthNames ? preferredMonthNames(settings) : preferredWeekDayNames(settings);
}

QStringList PreferenceNamesTable::defaultNames() const
{
    return *intervalNamesOfList(m_settingsKey == OVMonthNames ? InitDefaultMonthNames() : InitDefaultWeekDayNames());
}

void PreferenceNamesTable::prepareContent()
{
    // Filling cells can reach rowEdited() through itemChanged, which would store a half-filled
    // table. The rollback restores the earlier value, so a nested call leaves the flag set for the
    // outer one.
    const QScopedValueRollback preparing(m_preparing, true);
    const QStringList list = names();
    setRowCount(int(list.size()));
    for (int row = 0; row < rowCount(); ++row)
        setRowText(row, list[row]);
}

void PreferenceNamesTable::store(const QStringList &list)
{
    QVariantList entries;
    for (const QString &name : list)
        entries.append(QVariantMap{{IntervalNameKey, name}});
    UserSettings::standard().setObject(entries, m_settingsKey);
    // Called whether or not the setting signals a change, so a cell typed with spaces around the
    // name shows the trimmed text.
    prepareContent();
}

void PreferenceNamesTable::addName()
{
    const QString key = m_settingsKey == OVMonthNames ? QStringLiteral("NewMonthName") : QStringLiteral("NewWeekDayName");
    QStringList list = names();
    const QModelIndexList selected = selectionModel()->selectedRows();
    const qsizetype row = selected.isEmpty() ? list.size() : selected.first().row();
    list.insert(std::min(row, list.size()), ovString(key));
    store(list);
    selectRow(int(row));
}

void PreferenceNamesTable::removeSelectedNames()
{
    QStringList list = names();
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    // Highest row first, so a removal does not shift the rows still to go. With seven rows all
    // selected, rows 6 to 1 go and row 0 is kept by the size check.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows)
        if (list.size() > 1 && row < list.size())
            list.removeAt(row);
    store(list);
}

void PreferenceNamesTable::rowEdited(QTableWidgetItem *cell)
{
    if (m_preparing)
        return;
    QStringList list = names();
    if (cell->row() >= list.size())
        return;
    const QString text = cell->text().trimmed();
    // With twelve default names, an emptied row 3 takes the fourth default, while an emptied row
    // 12 keeps its stored name.
    list[cell->row()] = text.isEmpty() ? defaultNames().value(cell->row(), list[cell->row()]) : text;
    store(list);
}
