#pragma once

#include "platform/bindings/KeyedController.h"

#include <QMetaObject>

class UserSettings;

// The user settings as a link of a key path: every key is a setting, read as
// the settings answer it (the user value over the registered default),
// written as a user value, and observed through the settings' own change
// signal.
class UserSettingsValues : public KeyedController
{
public:
    explicit UserSettingsValues(UserSettings &settings);
    ~UserSettingsValues() override;

    bool hasKey(const QString &key) const override;
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
    QString controllerName() const override { return QStringLiteral("UserSettingsValues"); }

private:
    UserSettings &m_settings;
    QMetaObject::Connection m_changes;
};
