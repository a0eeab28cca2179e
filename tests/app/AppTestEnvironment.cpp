#include "document/DocumentClasses.h"
#include "model/OVDefaults.h"
#include "support/TemporaryUserSettings.h"

namespace {

// The shell reads and writes the standard settings (recent documents, the
// launch setting): kept in a temporary folder and seeded as at launch.
class AppTestEnvironment : public TemporaryUserSettings
{
public:
    void SetUp() override
    {
        TemporaryUserSettings::SetUp();
        SetupOVDefaults();
        registerDocumentClasses();
    }
};

[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new AppTestEnvironment);

} // namespace
