#pragma once

// Ends the process with `status` at once, its memory taken back by the
// system as a whole: freeing a large document object by object takes about
// as long as reading it (a second for 100,000 events). Only for a run with
// nothing left to write or tell; the standard settings are written first
// and the run's temporary folders removed.
// A build that checks for leaks returns instead, so that its check still
// sees everything taken apart.
void endProcessLeavingMemoryToTheSystem(int status);
