#pragma once

#include <QtGlobal>

// Orders the redraw requests that reach the page views through the
// notification queue, which delivers them only at the end of the turn: a
// view that set out to draw its whole page afresh after a request was made
// draws what the request asked for, and leaves the request out when it comes.
// Main thread only, as the requests are.
class RedrawRequestClock
{
public:
    // The time of the latest request.
    static quint64 now();
    // A new request's time.
    static quint64 stamp();
};
