#include "support/TemporaryUserSettings.h"

namespace {

// Split views save their states in the standard settings: kept in a
// temporary folder, never the user's own.
[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new TemporaryUserSettings);

} // namespace
