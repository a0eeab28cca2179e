#pragma once

// For the pages of a run that prints documents to a PDF, once its documents
// are read: the PDF writer
// takes two 16 MB buffers for each page it writes and gives them back when
// the page is out. They come off the top of the heap and touch it here and
// there (a byte 10 MB in, the next top's start at their end); what the pages
// keep meanwhile would move the top, and with it each page's buffers, onto
// fresh large pages, 2 MB cleared for a few bytes each. Room set aside under
// the top takes what the pages keep, and the buffers, too big for the room,
// come back to the pages they touched before.
void keepPageBuffersInPlace();

