#pragma once

#include <libical/ical.h>

// Whether a zone a calendar defines may be read through. libical expands a
// zone's rules, the first time a time is read through it, from their start
// to some years past that time, step by step of the rule's frequency, and
// searches on for instants that never come: a rule every minute, or on 30
// February, would take hours or gigabytes, with no way to stop it. A zone
// whose rule is more frequent than monthly, or has no instance within years
// of its start, whose parts start on no day, or which together change their
// offset more often than any zone has (monthly parts from the first years
// of the era), is not used: the calendar is read as if it did not define it.
namespace ZoneDefinitionCheck {

bool usable(icalcomponent *zone);

} // namespace ZoneDefinitionCheck
