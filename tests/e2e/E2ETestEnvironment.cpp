#include "model/OVDefaults.h"
#include "support/TemporaryUserSettings.h"

namespace {

// The documents these tests hand to the program are made here first, with
// the settings seeded as at launch, in a temporary folder.
class E2ETestEnvironment : public TemporaryUserSettings
{
public:
    void SetUp() override
    {
        TemporaryUserSettings::SetUp();
        SetupOVDefaults();
    }
};

[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new E2ETestEnvironment);

} // namespace
