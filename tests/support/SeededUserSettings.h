#pragma once

#include "model/OVDefaults.h"
#include "support/TemporaryUserSettings.h"

// The program's standard settings kept in a temporary folder and seeded as
// at launch, for suites whose calendars read them.
class SeededUserSettings : public TemporaryUserSettings
{
public:
    void SetUp() override
    {
        TemporaryUserSettings::SetUp();
        SetupOVDefaults();
    }
};
