#pragma once

// How the process asks the system for memory, set once as it starts.
//
// Touching a fresh page of memory costs a fault, which on a virtual machine
// takes microseconds: opening a year of 100,000 events or importing a
// calendar of repeating events touches tens of thousands of small pages, and
// the faults cost more than the work. The heap is grown ahead once and the
// system asked to back it with large pages (where it has them to give), a
// fault each 2 MB; every thread allocates from it, and buffers up to 32 MB
// come from it too rather than from fresh mappings of their own. Memory it
// frees is kept for its own next use. Call it first thing in main(), before
// any thread starts; calling it again changes nothing.
void growHeapInLargePages();

// Ends the process with `status` at once, its memory taken back by the
// system as a whole: freeing a large document object by object takes about
// as long as reading it (a second for 100,000 events). Only for a run with
// nothing left to write or tell; the standard settings are written first.
// A build that checks for leaks returns instead, so that its check still
// sees everything taken apart.
void endProcessLeavingMemoryToTheSystem(int status);
