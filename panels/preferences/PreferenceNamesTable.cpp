#include "panels/preferences/PreferenceNamesTable.h"

#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "model/PreferredCalendarSettings.h"
#include "platform/settings/UserSettings.h"

#include <QScopedValueRollback>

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
    return m_settingsKey == OVMonthNames ? preferredMonthNames(settings) : preferredWeekDayNames(settings);
}

QStringList PreferenceNamesTable::defaultNames() const
{
    const QVariantList defaults = m_settingsKey == OVMonthNames ? InitDefaultMonthNames() : InitDefaultWeekDayNames();
    return intervalNamesOfList(defaults, int(defaults.size()));
}

void PreferenceNamesTable::prepareContent()
{
    const QScopedValueRollback preparing(m_preparing, true);
    const QStringList list = names();
    setRowCount(int(list.size()));
    for (int row = 0; row < rowCount(); ++row)
        setRowText(row, list[row]);
}

void PreferenceNamesTable::rowEdited(QTableWidgetItem *cell)
{
    if (m_preparing)
        return;
    QStringList list = names();
    if (cell->row() >= list.size())
        return;
    const QString text = cell->text().trimmed();
    list[cell->row()] = text.isEmpty() ? defaultNames().value(cell->row()) : text;
    QVariantList entries;
    for (const QString &name : list)
        entries.append(QVariantMap{{IntervalNameKey, name}});
    UserSettings::standard().setObject(entries, m_settingsKey);
    prepareContent();
}
