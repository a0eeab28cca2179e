#include "exchange/calendars/PlainComponentBuilder.h"

#include "exchange/calendars/LibicalOwned.h"
#include "exchange/calendars/NoValueMark.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwctype>
#include <string>
#include <strings.h>

namespace {

// More parameters than a plain line gives: the rest are left to the parser.
constexpr int MostParameters = 4;

// The properties a plain line may be, as libical's table of properties has
// them: none is split into parts or takes a list of values, but an X-
// property is marked as taking one, so one with a comma is left to the
// parser; only the times may be given VALUE=DATE (or DATE-TIME). The rest,
// each rarely met in an event, are left to the parser too.
struct PlainKind
{
    icalproperty_kind kind;
    bool takesDate = false;
    bool listsValues = false;
};
constexpr PlainKind PlainKinds[] = {
    {ICAL_DTSTART_PROPERTY, true},
    {ICAL_DTEND_PROPERTY, true},
    {ICAL_DUE_PROPERTY, true},
    {ICAL_RECURRENCEID_PROPERTY, true},
    {ICAL_SUMMARY_PROPERTY},
    {ICAL_DESCRIPTION_PROPERTY},
    {ICAL_LOCATION_PROPERTY},
    {ICAL_COMMENT_PROPERTY},
    {ICAL_UID_PROPERTY},
    {ICAL_STATUS_PROPERTY},
    {ICAL_CLASS_PROPERTY},
    {ICAL_TRANSP_PROPERTY},
    {ICAL_DTSTAMP_PROPERTY},
    {ICAL_CREATED_PROPERTY},
    {ICAL_LASTMODIFIED_PROPERTY},
    {ICAL_SEQUENCE_PROPERTY},
    {ICAL_PRIORITY_PROPERTY},
    {ICAL_URL_PROPERTY},
    {ICAL_DURATION_PROPERTY},
    {ICAL_RRULE_PROPERTY},
    {ICAL_X_PROPERTY, false, true},
};

const PlainKind *plainKind(icalproperty_kind kind)
{
    const auto found = std::find_if(std::begin(PlainKinds), std::end(PlainKinds),
                                    [kind](const PlainKind &plain) { return plain.kind == kind; });
    return found == std::end(PlainKinds) ? nullptr : found;
}

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

const char *nameEnd(const char *text)
{
    while (isNameCharacter(*text))
        ++text;
    return text;
}

// Whether the name from `name` to `end` is `expected`, compared as the
// parser compares BEGIN and END: case-blind.
bool isNamed(const char *name, const char *end, const char *expected)
{
    const size_t length = std::strlen(expected);
    return size_t(end - name) == length && strncasecmp(name, expected, length) == 0;
}

// What the parser trims off the ends of names, parameters and values: it
// asks of each character as a byte and, signed, as a wide character.
bool isTrimmedByParser(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0 || std::iswspace(static_cast<wint_t>(c)) != 0;
}

// The lines the parser skips.
bool isBlank(const char *line)
{
    for (; *line; ++line)
        if (*line != ' ' && *line != '\n' && *line != '\t')
            return false;
    return true;
}

// A value the parser reads as it stands: something, nothing at its ends to trim.
bool isReadWhole(const char *value)
{
    const size_t length = std::strlen(value);
    return length > 0 && !isTrimmedByParser(value[0]) && !isTrimmedByParser(value[length - 1]);
}

// What the parser leaves of a property written without a value (the
// unused texts some calendar services write for every event): its mark.
icalproperty *markOfNoValue(icalproperty_kind kind)
{
    return icalproperty_vanew_xlicerror(NoValueMark::text(kind).c_str(),
                                        icalparameter_new_xlicerrortype(ICAL_XLICERRORTYPE_VALUEPARSEERROR),
                                        static_cast<void *>(nullptr));
}

} // namespace

icalcomponent *PlainComponentBuilder::build(std::span<const char *const> lines)
{
    if (lines.size() < 2)
        return nullptr;
    const char *begin = lines.front();
    const char *beginEnd = nameEnd(begin);
    if (!isNamed(begin, beginEnd, "BEGIN") || *beginEnd != ':')
        return nullptr;
    // The kind, read as the parser reads it, which would split it at a comma.
    const char *kind = beginEnd + 1;
    if (!isReadWhole(kind) || std::strchr(kind, ',') || icalcomponent_string_to_kind(kind) != ICAL_VEVENT_COMPONENT)
        return nullptr;
    // The END line's kind is never read.
    const char *end = lines.back();
    const char *endEnd = nameEnd(end);
    if (!isNamed(end, endEnd, "END") || (*endEnd != ':' && *endEnd != ';'))
        return nullptr;

    OwnedComponent component(icalcomponent_new(ICAL_VEVENT_COMPONENT));
    if (!component)
        return nullptr;
    for (const char *line : lines.subspan(1, lines.size() - 2)) {
        if (isBlank(line))
            continue;
        icalproperty *made = property(line);
        if (!made)
            return nullptr;
        icalcomponent_add_property(component.get(), made);
    }
    return component.release();
}

icalproperty *PlainComponentBuilder::property(const char *line)
{
    const char *end = nameEnd(line);
    if (end == line || (*end != ':' && *end != ';') || isNamed(line, end, "BEGIN") || isNamed(line, end, "END"))
        return nullptr;
    const auto &[name, kind] = namedKind(std::string_view(line, size_t(end - line)));
    const PlainKind *plain = plainKind(kind);
    if (!plain)
        return nullptr;
    OwnedProperty made(icalproperty_new(kind));
    if (!made)
        return nullptr;
    if (kind == ICAL_X_PROPERTY)
        icalproperty_set_x_name(made.get(), name.c_str());

    icalvalue_kind valueKind = icalproperty_kind_to_value_kind(kind);
    const char *at = end;
    for (int count = 0; *at == ';'; ++count) {
        ++at;
        if (count == MostParameters || !takeParameter(made.get(), plain->takesDate, at, valueKind))
            return nullptr;
    }
    const char *value = at + 1;
    if (!*value)
        return markOfNoValue(kind);
    // A list the parser would split, a value for each.
    if (!isReadWhole(value) || (plain->listsValues && std::strchr(value, ',')))
        return nullptr;
    icalvalue *read = icalvalue_new_from_string(valueKind, value);
    if (!read)
        return nullptr;
    icalproperty_set_value(made.get(), read);
    return made.release();
}

bool PlainComponentBuilder::takeParameter(icalproperty *property, bool takesDate, const char *&at,
                                          icalvalue_kind &valueKind)
{
    const char *name = at;
    const char *nameStop = nameEnd(name);
    if (nameStop == name || *nameStop != '=')
        return false;
    const char *value = nameStop + 1;
    const char *stop = value;
    // Quotes, escapes and lists are the parser's to read.
    for (; *stop && *stop != ';' && *stop != ':'; ++stop)
        if (*stop == '"' || *stop == '^' || *stop == '\\' || *stop == ',')
            return false;
    if (!*stop || stop == value || isTrimmedByParser(value[0]) || isTrimmedByParser(stop[-1]))
        return false;
    const icalparameter_kind kind = icalparameter_string_to_kind(std::string(name, nameStop).c_str());
    if (kind != ICAL_VALUE_PARAMETER && kind != ICAL_TZID_PARAMETER)
        return false;
    // The parser reads a zone up to the line's last colon, for zones named
    // with one; with no colon after the parameters that is where it ends.
    if (kind == ICAL_TZID_PARAMETER && *stop == ':' && std::strchr(stop + 1, ':'))
        return false;
    OwnedParameter parameter(icalparameter_new_from_value_string(kind, std::string(value, stop).c_str()));
    if (!parameter)
        return false;
    if (kind == ICAL_VALUE_PARAMETER) {
        const auto given =
            static_cast<icalvalue_kind>(icalparameter_value_to_value_kind(icalparameter_get_value(parameter.get())));
        if (!takesDate || (given != ICAL_DATE_VALUE && given != ICAL_DATETIME_VALUE))
            return false;
        valueKind = given;
    }
    icalproperty_add_parameter(property, parameter.release());
    at = stop;
    return true;
}

const PlainComponentBuilder::NamedKinds::value_type &PlainComponentBuilder::namedKind(std::string_view name)
{
    if (const auto known = m_kinds.find(name); known != m_kinds.end())
        return *known;
    // As the parser reads the name: case-blind for the properties it knows,
    // an X- property only so written.
    std::string written(name);
    const icalproperty_kind kind = icalproperty_string_to_kind(written.c_str());
    return *m_kinds.emplace(std::move(written), kind).first;
}
