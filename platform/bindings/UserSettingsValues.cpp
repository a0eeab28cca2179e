/*
 * Passes reads and writes straight to the settings and keeps no copy. A write tells no observer
 * itself; they hear of it through valueChanged.
 */
#include "platform/bindings/UserSettingsValues.h"

#include "platform/settings/UserSettings.h"

UserSettingsValues::UserSettingsValues(UserSettings &settings)
    : m_settings(settings)
    , m_changes(QObject::connect(&settings, &UserSettings::valueChanged,
                                 [this](const QString &key) { didChangeValueForKey(key); }))
{
}

UserSettingsValues::~UserSettingsValues()
{
    // The lambda captures this and was connected without a context object, so the connection
    // wouldn't end by itself.
    QObject::disconnect(m_changes);
}

bool UserSettingsValues::hasKey(const QString &) const
{
    return true;
}

QVariant UserSettingsValues::valueForKey(const QString &key) const
{
    return m_settings.objectForKey(key);
}

bool UserSettingsValues::setValueForKey(const QVariant &value, const QString &key)
{
    m_settings.setObject(value, key);
    return true;
}
