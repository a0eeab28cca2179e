#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "platform/settings/UserSettings.h"
#include "support/TemporaryUserSettings.h"

namespace {

// Windows and documents read the standard settings: kept in a temporary
// folder and seeded as at launch.
class EditingTestEnvironment : public TemporaryUserSettings
{
public:
    void SetUp() override
    {
        TemporaryUserSettings::SetUp();
        SetupOVDefaults();
        // Pages sit in the window's corner; the ruler tests show the rulers.
        UserSettings::standard().setBool(false, OVShowRulers);
    }
};

[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new EditingTestEnvironment);

} // namespace
