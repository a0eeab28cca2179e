#include "tests/tools/FactorySettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The page views read the standard settings: as a new user has them, kept
// in a temporary folder, for the whole test binary.
class EditingTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { m_settings = std::make_unique<FactorySettings>(); }
    void TearDown() override { m_settings.reset(); }

private:
    std::unique_ptr<FactorySettings> m_settings;
};

[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new EditingTestEnvironment);

} // namespace
