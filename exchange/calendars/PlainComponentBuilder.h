#pragma once

#include <libical/ical.h>

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// An event component made straight from its lines, as libical's parser makes
// it, where each line is plain: one of the properties events mostly have,
// its value single and nothing about it for the parser to trim, split, mend
// or mark as an error but an empty value (marked here as the parser marks
// it), its parameters only VALUE and TZID, unquoted. The
// parser looks each line's name up in its table of properties one entry at
// a time, case-blind (a quarter of a large calendar's parse), and copies each
// name, parameter and value before reading it; here the names met are looked
// up once, and found again by their hash (a file may hold a hundred thousand
// X- names), and the values read in place, by libical's own readers. Any
// other component, or one with any other line, is left to the parser.
//
// The names met are kept from one component to the next: one builder serves
// one text at a time.
class PlainComponentBuilder
{
public:
    // The component of `lines`, from its BEGIN line to its END line as
    // libical's line reader gives them (unfolded, without line ends); null
    // where they are not all plain, or not an event's, and nothing is made.
    icalcomponent *build(std::span<const char *const> lines);

private:
    // Names as written, and the properties libical reads them as.
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    using NamedKinds = std::unordered_map<std::string, icalproperty_kind, NameHash, std::equal_to<>>;

    icalproperty *property(const char *line);
    // Takes the parameter at `at` (after its ';') onto `property`, `at` left
    // on the ';' or ':' after it; false where it is not plain.
    static bool takeParameter(icalproperty *property, bool takesDate, const char *&at, icalvalue_kind &valueKind);
    const NamedKinds::value_type &namedKind(std::string_view name);

    NamedKinds m_kinds;
};
