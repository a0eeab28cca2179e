#pragma once

#include <QColor>
#include <QImage>

class Event;

// The small picture before an event's title in the list: one of eight
// shapes by the event's kind and whether it lasts all day, its body tinted
// with the event's fill colour.
class EventKindIcon
{
public:
    enum Kind {
        Normal,
        // A series whose own day is an exception of its rule.
        NormalException,
        Recurring,
        Detached,
    };
    static constexpr int Size = 14;

    static Kind kindOf(const Event &event);
    // The untinted shape: opaque where the tint goes.
    static QImage templateImage(Kind kind, bool allDay);
    static QImage tinted(Kind kind, bool allDay, const QColor &tint);
    // The event's fill colour, white when its style has none.
    static QColor tintOf(const Event &event);
};
