/*
 * Answers a single key with a link to the settings object it owns, so the rest of a path is read,
 * written and observed there.
 */
#include "platform/bindings/UserSettingsController.h"

#include "platform/bindings/BindingConstants.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/settings/UserSettings.h"

UserSettingsController &UserSettingsController::shared()
{
    static UserSettingsController controller(UserSettings::standard());
    return controller;
}

UserSettingsController::UserSettingsController(UserSettings &settings)
    : m_values(std::make_unique<UserSettingsValues>(settings))
{
}

bool UserSettingsController::hasKey(const QString &key) const
{
    return key == ValuesKey;
}

QVariant UserSettingsController::valueForKey(const QString &key) const
{
    // The link points at the object held in m_values, the same one for each call.
    return key == ValuesKey ? KeyPathLink(m_values.get()).toValue() : QVariant();
}
