#include "support/SeededUserSettings.h"

namespace {

// Imports and exports read the standard settings: the new events' look, the
// setting that lets events before the calendar's start in.
[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new SeededUserSettings);

} // namespace
