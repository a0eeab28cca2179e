#include "model/OVDefaults.h"
#include "support/TemporaryUserSettings.h"

namespace {

// Calendars made by these tests read the standard settings: kept in a
// temporary folder and seeded as at launch.
class GridsTestEnvironment : public TemporaryUserSettings
{
public:
    void SetUp() override
    {
        TemporaryUserSettings::SetUp();
        SetupOVDefaults();
    }
};

[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new GridsTestEnvironment);

} // namespace
