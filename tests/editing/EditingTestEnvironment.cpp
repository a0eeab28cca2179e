#include "model/OVDefaults.h"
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
    }
};

[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new EditingTestEnvironment);

} // namespace
