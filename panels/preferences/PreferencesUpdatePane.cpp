#include "panels/preferences/PreferencesUpdatePane.h"

#include "model/ModelConstants.h"
#include "panels/preferences/PreferencesControls.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

// What the update check records after each check.
const QString UpdateStatusTextKey = QStringLiteral("UpdateStatusText");

} // namespace

PreferencesUpdatePane::PreferencesUpdatePane(QWidget *parent)
    : QWidget(parent)
    , m_checkNow(new QPushButton(ovString(QStringLiteral("PrefsCheckNow")), this))
    , m_status(new QLabel(this))
{
    QFormLayout *form = newPreferencesForm(this);
    addPreferencePopUp(*form, "PrefsUpdateMode", CheckForUpdateMode,
                       {{"PrefsUpdateManually", 0}, {"PrefsUpdateAutomatically", 1}});
    addPreferencePopUp(*form, "PrefsUpdateTime", CheckForUpdateTime, {{"PrefsUpdateWeekly", 2}, {"PrefsUpdateMonthly", 3}});
    addPreferenceCheckBox(*form, "PrefsCheckForPaidUpgrades", CheckForPaidUpgrades);
    m_checkNow->setObjectName(QStringLiteral("checkNow"));
    form->addRow(QString(), m_checkNow);
    m_status->setObjectName(UpdateStatusTextKey);
    m_status->setWordWrap(true);
    form->addRow(ovString(QStringLiteral("PrefsUpdateStatus")), m_status);
    connect(m_checkNow, &QPushButton::clicked, this, [this] {
        Q_EMIT checkForUpdateNow();
        // A check that started runs alone.
        enableCheckNow();
    });
    // The address and the end of a check are settings.
    connect(&UserSettings::standard(), &UserSettings::valueChanged, this, [this](const QString &key) {
        if (key == UpdateStatusTextKey)
            showStatus();
        enableCheckNow();
    });
    showStatus();
}

PreferencesUpdatePane::~PreferencesUpdatePane() = default;

void PreferencesUpdatePane::showStatus()
{
    m_status->setText(UserSettings::standard().stringForKey(UpdateStatusTextKey));
}

void PreferencesUpdatePane::setCanCheckNow(std::function<bool()> canCheckNow)
{
    m_canCheckNow = std::move(canCheckNow);
    enableCheckNow();
}

void PreferencesUpdatePane::enableCheckNow()
{
    m_checkNow->setEnabled(!m_canCheckNow || m_canCheckNow());
}
