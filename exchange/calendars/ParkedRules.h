#pragma once

#include <libical/ical.h>

// The rules of a series component kept while the rest of a large file is
// read, held as their text: libical's own form of one rule takes some
// 2.8 KB, fresh memory for each of the thousands of series a file keeps at
// once, where its text takes a few dozen bytes. A rule is parked only where
// its text reads back to the very same rule, and a component's rules are
// parked all or none; the component's keeper keeps whether they were.
class ParkedRules
{
public:
    // Whether the component's rules were parked.
    static bool park(icalcomponent *component);

    // The rules of a component `parked` in their own form for the life of
    // the guard, parked again after.
    class Unparked
    {
    public:
        Unparked(icalcomponent *component, bool parked);
        ~Unparked();
        Unparked(const Unparked &) = delete;
        Unparked &operator=(const Unparked &) = delete;

    private:
        icalcomponent *m_component;
        bool m_parked;
    };
};
