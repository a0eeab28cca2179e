#pragma once

#include <libical/ical.h>

#include <cstring>
#include <string>

// libical's parser drops a property whose value it cannot read and marks the
// component with an error in its place, whose text names the property:
// "Can't parse as DATE-TIME value in DTEND property. Removing entire
// property: …".
namespace UnreadableValueMark {

// The mark of a property of `kind` whose `valueKind` value cannot be read.
inline std::string text(icalproperty_kind kind, icalvalue_kind valueKind)
{
    return std::string("Can't parse as ") + icalvalue_kind_to_string(valueKind) + " value in " +
           icalproperty_kind_to_string(kind) + " property. Removing entire property:";
}

// The property the mark names; none for any other error text.
inline icalproperty_kind kindOf(const char *errorText)
{
    static constexpr char Opening[] = "Can't parse as ";
    static constexpr char Before[] = " value in ";
    static constexpr char After[] = " property.";
    if (!errorText || std::strncmp(errorText, Opening, sizeof Opening - 1) != 0)
        return ICAL_NO_PROPERTY;
    const char *name = std::strstr(errorText, Before);
    const char *end = name ? std::strstr(name, After) : nullptr;
    if (!end)
        return ICAL_NO_PROPERTY;
    name += sizeof Before - 1;
    return icalproperty_string_to_kind(std::string(name, end).c_str());
}

} // namespace UnreadableValueMark
