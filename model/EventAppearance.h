#pragma once

#include <QByteArray>
#include <QVariantMap>

class Event;
struct EventTitleLook;

// The look of an event as a calendar keeps a default of it for new all-day
// and new timed events: {"internal": the values of the appearance rows,
// "textFont": the title's font, colour and alignment}, and what the kinds of
// event add. Applying a look registers no action names of its own, so that
// the caller's name stands.
class EventAppearance
{
public:
    static QVariantMap dictionary(const Event &event);
    // The appearance rows, then the title's look; false for a dictionary
    // that is no event's.
    static bool apply(Event &event, const QVariantMap &appearance);
    // The title in the user's font at nine points, in black.
    static void applyFactoryTitleLook(Event &event);
    // The calendar's default look for the event's kind, else the factory look.
    static void restoreDefault(Event &event);
    // A new event's look: the factory look, then the calendar's default.
    static void setUpAfterInsert(Event &event);
    // The title part of the calendar's default look for the event's kind;
    // empty without one.
    static EventTitleLook calendarDefaultTitleLook(const Event &event);

private:
    static QByteArray calendarDefaultData(const Event &event);
};
