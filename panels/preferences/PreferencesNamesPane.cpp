#include "panels/preferences/PreferencesNamesPane.h"

#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "panels/preferences/PreferenceNamesTable.h"
#include "platform/strings/LocalizedString.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Where the preferences' week-day names are edited, for the warning.
const QString PrefsWeekdayNamesLocation = QStringLiteral("prefsWeekdayNames");

} // namespace

PreferencesNamesPane::PreferencesNamesPane(QWidget *parent)
    : QWidget(parent)
    , m_months(new PreferenceNamesTable(OVMonthNames, QString(), this))
    , m_weekDays(new PreferenceNamesTable(OVWeekDayNames, PrefsWeekdayNamesLocation, this))
{
    m_months->setMinimumHeight(280);
    m_weekDays->setMinimumHeight(280);
    auto *restore = new QPushButton(ovString(QStringLiteral("PrefsRestoreDefaultNames")), this);
    restore->setObjectName(QStringLiteral("restoreDefaultIntervalNames"));
    connect(restore, &QPushButton::clicked, this, &PreferencesNamesPane::restoreDefaultIntervalNames);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->addWidget(new QLabel(ovString(QStringLiteral("PrefsMonthNames")), this), 0, 0);
    grid->addWidget(new QLabel(ovString(QStringLiteral("PrefsWeekDayNames")), this), 0, 1);
    grid->addWidget(m_months, 1, 0);
    grid->addWidget(m_weekDays, 1, 1);
    grid->addWidget(restore, 2, 1, Qt::AlignRight);
}

PreferencesNamesPane::~PreferencesNamesPane() = default;

void PreferencesNamesPane::restoreDefaultIntervalNames()
{
    RestoreDefaultIntervalNames();
    m_weekDays->prepareContent();
    m_months->prepareContent();
}
