/*
 * Runs the application's services on the shell's delegate, with four user settings and a picture
 * library held for the length of a test.
 */
#pragma once

#include "app/ShellFixture.h"

#include "app/services/ApplicationServices.h"
#include "model/ModelConstants.h"
#include "support/ScopedUserSetting.h"
#include "support/TemporaryPictureLibrary.h"

#include <memory>

// The shell with the application's services, as the program launches it.
class ServicesTest : public ShellTest
{
protected:
    // Members are initialised before this body runs, so keptFirstRun exists before the setting it
    // holds is overwritten.
    ServicesTest() { UserSettings::standard().setBool(true, QStringLiteral("OV500FirstRun")); }

    const ScopedUserSetting keptFirstRun{QStringLiteral("OV500FirstRun")};
    const ScopedUserSetting keptDebugMenu{QStringLiteral("ShowDebugMenu")};
    const ScopedUserSetting keptRulers{OVShowRulers};
    const ScopedUserSetting keptBoundaries{OVShowPrintBoundaries};
    const TemporaryPictureLibrary pictures;
    std::unique_ptr<ApplicationServices> services = std::make_unique<ApplicationServices>(*delegate);
};
