#pragma once

// What a placed picture asks of the page element or layout it belongs to.
// Those classes live in higher layers and implement this.
class CalendarImageOwner
{
public:
    virtual ~CalendarImageOwner() = default;

    // The picture changed: redraw (queued, coalesced).
    virtual void needsDisplay() = 0;
};
