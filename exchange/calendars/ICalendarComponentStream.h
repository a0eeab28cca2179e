#pragma once

#include <QByteArrayView>
#include <QList>

#include <libical/ical.h>

#include <functional>

// libical's parse of iCalendar text, handed over a component at a time: each
// component inside a top-level one (a calendar's event or zone) as soon as
// its last line is read, and each top-level component, without those, once
// it ends. Each component is the one a parse of the whole text would give:
// libical's parser is given the lines as that parse is, but for the event
// components made straight from plain lines (PlainComponentBuilder) and
// lists of dates longer than libical keeps of one line (ICalendarLineReader). Only
// the tree is not built, and a reader may keep what it needs of an event
// and free the rest before the next is parsed, instead of holding every
// event of the text at once.
//
// Text cut short is read as far as it goes: a top-level calendar that never
// ends is ended there, with the components it finished, and any other
// component begun and never ended is told as unfinished. Components nested
// deeper than any calendar nests them are left out: libical frees and
// walks its components by recursion. Lines libical cannot be given
// (ICalendarLineReader), and ENDs of no component begun (which libical
// tells on the error output), are left out and told, and so are the dates
// past the most one text lists (ICalendarLineReader).
class ICalendarComponentStream
{
public:
    static constexpr int MostNesting = 16;

    // Lines read between two questions whether to stop.
    static constexpr int LinesBetweenStopChecks = 1024;

    // Each is given the component to own and the line of the text its
    // BEGIN line starts on, counted from 1. `stopped`, where given, is asked
    // now and then: true ends the parse there, with nothing more told.
    struct Receiver
    {
        std::function<void(icalcomponent *, int line)> inner;
        std::function<void(icalcomponent *, int line)> topLevel;
        std::function<void(icalcomponent_kind, int line)> unfinished;
        std::function<void(const QList<int> &lines)> droppedLines;
        // Lines whose dates past the most one text lists were left out.
        std::function<void(const QList<int> &lines)> datesLeftOutLines;
        std::function<bool()> stopped;
    };

    static void parse(QByteArrayView text, const Receiver &receiver);
};
