#include "platform/memory/ProcessEnd.h"

#include "platform/files/OwnedTemporaryFolder.h"
#include "platform/settings/UserSettings.h"

#include <cstdio>
#include <cstdlib>

void endProcessLeavingMemoryToTheSystem(int status)
{
#if !defined(__SANITIZE_ADDRESS__)
    UserSettings::standard().synchronize();
    // The settings may be kept in one of them.
    OwnedTemporaryFolder::removeAll();
    std::fflush(nullptr);
    std::_Exit(status);
#else
    (void)status;
#endif
}
