#include "platform/memory/ProcessEndSignals.h"

#include "platform/files/OwnedTemporaryFolder.h"

#include <cerrno>

namespace {

void removeTemporaryFoldersAndEnd(int signal)
{
    const int savedError = errno;
    OwnedTemporaryFolder::removeAll();
    // Ended by the signal itself, as the caller's shell expects.
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    ::sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
    errno = savedError;
}

} // namespace

ProcessEndSignals::ProcessEndSignals()
{
    struct sigaction handled = {};
    handled.sa_handler = removeTemporaryFoldersAndEnd;
    ::sigemptyset(&handled.sa_mask);
    for (const int signal : EndingSignals)
        ::sigaddset(&handled.sa_mask, signal);
    for (int index = 0; index < int(std::size(EndingSignals)); ++index) {
        ::sigaction(EndingSignals[index], nullptr, &m_previous[index]);
        // A signal the run was started ignoring (a hang-up under nohup, an
        // interrupt of a job in the background) stays ignored.
        if (m_previous[index].sa_handler != SIG_IGN)
            ::sigaction(EndingSignals[index], &handled, nullptr);
    }
}

ProcessEndSignals::~ProcessEndSignals()
{
    for (int index = 0; index < int(std::size(EndingSignals)); ++index)
        ::sigaction(EndingSignals[index], &m_previous[index], nullptr);
}
