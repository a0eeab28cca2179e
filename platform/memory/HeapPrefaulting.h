#pragma once

#include <thread>

// While it lives, a thread of its own faults in the heap's fresh memory a
// stretch ahead of where the heap's use has reached, so that work making
// objects by the hundred thousand (opening a year of events, importing a
// calendar) finds its pages there instead of stopping for each one.
//
// On a virtual machine a page the process touches for the first time can
// cost the host's fault as well as the system's (about 2 ms a megabyte here,
// a quarter of opening 100,000 events); the faults are taken on another
// processor meanwhile. Only the heap's free top is faulted in, without
// writing to it, and never more than the stretch beyond what the heap uses.
// Nothing is done where the system cannot fault memory in ahead or start
// another thread, nor in a build that checks memory, whose allocator keeps
// its own heap: the work goes on as it would without.
class HeapPrefaulting
{
public:
    HeapPrefaulting();
    HeapPrefaulting(const HeapPrefaulting &) = delete;
    HeapPrefaulting &operator=(const HeapPrefaulting &) = delete;

private:
    std::jthread m_thread;
};
