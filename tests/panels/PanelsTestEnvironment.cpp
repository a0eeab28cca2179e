#include "elements/ElementValueTransformers.h"
#include "model/OVDefaults.h"
#include "support/TemporaryUserSettings.h"

namespace {

// The panels read and write the standard settings: kept in a temporary
// folder, seeded as at launch, with the converters the program registers.
class PanelsTestEnvironment : public TemporaryUserSettings
{
public:
    void SetUp() override
    {
        TemporaryUserSettings::SetUp();
        SetupOVDefaults();
        registerElementValueTransformers();
    }
};

[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new PanelsTestEnvironment);

} // namespace
