#pragma once

#include <QByteArray>

#include <libical/ical.h>

#include <functional>

// libical's parse of iCalendar text, handed over a component at a time: each
// component inside a top-level one (a calendar's event or zone) as soon as
// its last line is read, and each top-level component, without those, once
// it ends. Each component is the one a parse of the whole text would give:
// libical's parser is given the lines as that parse is, but for the event
// components made straight from plain lines (PlainComponentBuilder). Only
// the tree is not built, and a reader may keep what it needs of an event
// and free the rest before the next is parsed, instead of holding every
// event of the text at once. The inner components of a top-level one that
// never ends (text cut short) are given all the same; that parse would have
// none of them, so a receiver drops those it holds when no top-level
// component follows.
class ICalendarComponentStream
{
public:
    // Each is given the component to own.
    struct Receiver
    {
        std::function<void(icalcomponent *)> inner;
        std::function<void(icalcomponent *)> topLevel;
    };

    static void parse(const QByteArray &text, const Receiver &receiver);
};
