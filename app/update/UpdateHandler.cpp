#include "app/update/UpdateHandler.h"

#include "app/update/UpdateConstants.h"
#include "app/update/UpdateSchedule.h"
#include "model/ModelConstants.h"
#include "platform/info/ApplicationInfo.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QDateTime>
#include <QLocale>

namespace {

QString statusKey(ReleaseCheck::Result result)
{
    switch (result) {
    case ReleaseCheck::Unreadable:
        return QStringLiteral("UpdateHandlerCheckFailureStatus");
    case ReleaseCheck::FreeUpdate:
    case ReleaseCheck::PaidUpgrade:
    case ReleaseCheck::PaidUpgradeAndFreeUpdate:
        return QStringLiteral("UpdateHandlerUpdateAvailableStatus");
    case ReleaseCheck::NothingNew:
        break;
    }
    return QStringLiteral("UpdateHandlerLastCheckedStatus");
}

} // namespace

UpdateHandler::UpdateHandler(UserSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    connect(&m_fetch, &ReleaseFetch::finished, this, &UpdateHandler::handleUpdateCheckResults);
    m_checkNowObserver = NotificationCenter::defaultCenter().addObserver(
        UpdateHandlerCheckForUpdateNowNotification, nullptr, [this](const Notification &) { checkForUpdateNow(); });
}

void UpdateHandler::registerDefaults(UserSettings &settings)
{
    settings.registerDefaults({{UpdateHandlerCheckURL, localizedString(UpdateHandlerCheckURL, UpdateHandlerTable)}});
}

void UpdateHandler::performUpdateCheck()
{
    if (UpdateSchedule::isDue(m_settings, QDateTime::currentDateTime()))
        checkForUpdateNow();
}

bool UpdateHandler::canCheckNow() const
{
    return !m_checking && !m_settings.stringForKey(UpdateHandlerCheckURL).trimmed().isEmpty();
}

bool UpdateHandler::checkForUpdateNow()
{
    if (!canCheckNow())
        return false;
    m_checking = true;
    m_fetch.start(QUrl(m_settings.stringForKey(UpdateHandlerCheckURL).trimmed()));
    return true;
}

void UpdateHandler::handleUpdateCheckResults(const std::optional<QByteArray> &description)
{
    const ReleaseCheck check = description
        ? ReleaseCheck::evaluate(*description, {ApplicationInfo::infoValue(OVVersionString), QString::fromLatin1(qVersion()),
                                                m_settings.boolForKey(CheckForPaidUpgrades)})
        : ReleaseCheck{};
    const QDateTime now = QDateTime::currentDateTime();
    m_settings.setObject(UpdateSchedule::recordedDate(now), UpdateLastCheckedDate);
    const QString today = QLocale().toString(now.date(), QLocale::ShortFormat);
    m_settings.setObject(stringWithFormat(localizedString(statusKey(check.result), UpdateHandlerTable), {today}),
                         UpdateStatusText);
    m_checking = false;
    Q_EMIT checked(check);
}
