#include "panels/preferences/PreferencesNamesPane.h"

#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "panels/preferences/PreferenceNamesTable.h"
#include "platform/strings/LocalizedString.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QLabel>
#include <QPushButton>

namespace {

// Where the preferences' week-day names are edited, for the warning.
const QString PrefsWeekdayNamesLocation = QStringLiteral("prefsWeekdayNames");

// The add and remove buttons under a list; removing needs a selected name
// and leaves one name at least.
QWidget *addAndRemoveButtons(PreferenceNamesTable *table, QWidget *parent)
{
    auto *buttons = new QWidget(parent);
    auto *add = new QToolButton(buttons);
    add->setText(QStringLiteral("+"));
    add->setToolTip(ovString(QStringLiteral("PrefsAddName")));
    add->setObjectName(table->objectName() + QStringLiteral("Add"));
    auto *remove = new QToolButton(buttons);
    remove->setText(QStringLiteral("\u2212"));
    remove->setToolTip(ovString(QStringLiteral("PrefsRemoveName")));
    remove->setObjectName(table->objectName() + QStringLiteral("Remove"));
    QObject::connect(add, &QToolButton::clicked, table, &PreferenceNamesTable::addName);
    QObject::connect(remove, &QToolButton::clicked, table, &PreferenceNamesTable::removeSelectedNames);
    const auto enableRemove = [table, remove] {
        remove->setEnabled(table->rowCount() > 1 && table->selectionModel()->hasSelection());
    };
    QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, remove, enableRemove);
    QObject::connect(table->model(), &QAbstractItemModel::rowsRemoved, remove, enableRemove);
    enableRemove();
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    return buttons;
}

} // namespace

PreferencesNamesPane::PreferencesNamesPane(QWidget *parent)
    : QWidget(parent)
    , m_months(new PreferenceNamesTable(OVMonthNames, QString(), this))
    , m_weekDays(new PreferenceNamesTable(OVWeekDayNames, PrefsWeekdayNamesLocation, this))
{
    auto *restore = new QPushButton(ovString(QStringLiteral("PrefsRestoreDefaultNames")), this);
    restore->setObjectName(QStringLiteral("restoreDefaultIntervalNames"));
    connect(restore, &QPushButton::clicked, this, &PreferencesNamesPane::restoreDefaultIntervalNames);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->addWidget(new QLabel(ovString(QStringLiteral("PrefsMonthNames")), this), 0, 0);
    grid->addWidget(new QLabel(ovString(QStringLiteral("PrefsWeekDayNames")), this), 0, 1);
    grid->addWidget(m_months, 1, 0, Qt::AlignTop);
    grid->addWidget(m_weekDays, 1, 1, Qt::AlignTop);
    grid->addWidget(addAndRemoveButtons(m_months, this), 2, 0);
    grid->addWidget(addAndRemoveButtons(m_weekDays, this), 2, 1);
    grid->addWidget(restore, 3, 1, Qt::AlignRight);
}

PreferencesNamesPane::~PreferencesNamesPane() = default;

void PreferencesNamesPane::restoreDefaultIntervalNames()
{
    RestoreDefaultIntervalNames();
    m_weekDays->prepareContent();
    m_months->prepareContent();
}
