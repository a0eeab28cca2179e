#pragma once

#include "platform/bindings/KeyedController.h"
#include "platform/bindings/UserSettingsValues.h"

#include <memory>

class UserSettings;

// The root that views bind the user settings through: its key "values" leads
// to the settings themselves, so a path reads "values.DisplayUnits".
class UserSettingsController : public KeyedController
{
public:
    // Over the program's standard settings.
    static UserSettingsController &shared();

    explicit UserSettingsController(UserSettings &settings);

    bool hasKey(const QString &key) const override;
    QVariant valueForKey(const QString &key) const override;
    QString controllerName() const override { return QStringLiteral("UserSettingsController"); }

private:
    std::unique_ptr<UserSettingsValues> m_values;
};
