#pragma once

#include <libical/ical.h>

#include <cstring>
#include <string>

// libical's parser drops a property written without a value and marks the
// component with an error in its place, whose text is this mark's.
namespace NoValueMark {

inline constexpr char Opening[] = "No value for ";

inline std::string text(icalproperty_kind kind)
{
    return std::string(Opening) + icalproperty_kind_to_string(kind) + " property. Removing entire property:";
}

inline bool isMark(const char *errorText)
{
    return errorText && std::strncmp(errorText, Opening, sizeof Opening - 1) == 0;
}

} // namespace NoValueMark
