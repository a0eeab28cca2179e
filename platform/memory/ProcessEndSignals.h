#pragma once

#include <csignal>
#include <iterator>

// While it lives, a run ended from outside (interrupted at its terminal,
// told to end by the system or its session, its terminal gone) first
// removes its temporary folders (OwnedTemporaryFolder), then ends as that
// signal ends it, with the status that tells so. The handlers before it
// come back when it goes.
class ProcessEndSignals
{
public:
    ProcessEndSignals();
    ~ProcessEndSignals();
    ProcessEndSignals(const ProcessEndSignals &) = delete;
    ProcessEndSignals &operator=(const ProcessEndSignals &) = delete;

private:
    static constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_previous[std::size(EndingSignals)];
};
