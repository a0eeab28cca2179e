#pragma once

#include "platform/settings/UserSettings.h"

#include <QString>
#include <QVariant>

// Puts the user's own value of a setting back (or takes it away again when
// there was none) as the scope ends, however the test leaves it: a failed
// assertion must not hand its setting on to the tests after it.
class ScopedUserSetting
{
public:
    explicit ScopedUserSetting(const QString &key, UserSettings &settings = UserSettings::standard())
        : m_settings(settings)
        , m_key(key)
        , m_saved(settings.userObjectForKey(key))
    {
    }
    ~ScopedUserSetting() { m_settings.setObject(m_saved, m_key); }
    ScopedUserSetting(const ScopedUserSetting &) = delete;
    ScopedUserSetting &operator=(const ScopedUserSetting &) = delete;

private:
    UserSettings &m_settings;
    QString m_key;
    QVariant m_saved;
};
