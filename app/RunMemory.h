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

// For the pages of such a run, once its documents are read: the PDF writer
// takes two 16 MB buffers for each page it writes and gives them back when
// the page is out. They come off the top of the heap and touch it here and
// there (a byte 10 MB in, the next top's start at their end); what the pages
// keep meanwhile would move the top, and with it each page's buffers, onto
// fresh large pages, 2 MB cleared for a few bytes each. Room set aside under
// the top takes what the pages keep, and the buffers, too big for the room,
// come back to the pages they touched before.
void keepPageBuffersInPlace();

// Ends the process with `status` at once, its memory taken back by the
// system as a whole: freeing a large document object by object takes about
// as long as printing it (a second for 100,000 events). Only for a run with
// nothing left to write or tell; the standard settings are written first.
// A build that checks for leaks returns instead, so that its check still
// sees everything taken apart.
void endRunLeavingMemoryToTheSystem(int status);
