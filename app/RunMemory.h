#pragma once

// For a run that does one job and ends (printing documents to a PDF): memory
// it frees is kept for its own next use rather than handed back to the
// system, and big buffers come from that kept memory too. Such a run makes
// and drops big buffers again and again (a package's text as it is read, the
// pictures of each printed page), and on many machines touching fresh pages
// costs more than holding them until the run ends; the memory it works in is
// asked of the system in large pages, where it has them. Call it before the
// work starts; it lasts for the rest of the process.
void keepFreedMemoryForTheRun();

// Ends the process with `status` at once, its memory taken back by the
// system as a whole: freeing a large document object by object takes about
// as long as printing it (a second for 100,000 events). Only for a run with
// nothing left to write or tell; the standard settings are written first.
// A build that checks for leaks returns instead, so that its check still
// sees everything taken apart.
void endRunLeavingMemoryToTheSystem(int status);
