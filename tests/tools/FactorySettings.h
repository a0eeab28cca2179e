#pragma once

#include "model/OVDefaults.h"
#include "platform/files/OwnedTemporaryFolder.h"

#include <QSettings>

// The program's settings as a new user has them, for the length of a scope:
// kept in a temporary folder, seeded as at launch, so that what is drawn
// never depends on the settings of whoever runs it.
class FactorySettings
{
public:
    FactorySettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
        SetupOVDefaults();
    }
    Q_DISABLE_COPY_MOVE(FactorySettings)

private:
    // Gone also when a tool ends at once, as those that leave a large
    // document to the system do.
    OwnedTemporaryFolder m_folder;
};
