#include "exchange/calendars/ICalendarComponentStream.h"

#include "exchange/calendars/LibicalOwned.h"
#include "exchange/calendars/PlainComponentBuilder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// What libical's own string line generator reads its place in the text
// from, laid out as it reads it: the place reached, then the text.
struct StringLines
{
    const char *position = nullptr;
    const char *text = nullptr;
};

// Damaged data is marked in the components, as a parse of a whole string
// does, instead of ending the parse.
class MalformedDataKept
{
public:
    MalformedDataKept()
        : m_before(icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR))
    {
        icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    }
    ~MalformedDataKept() { icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, m_before); }
    MalformedDataKept(const MalformedDataKept &) = delete;
    MalformedDataKept &operator=(const MalformedDataKept &) = delete;

private:
    icalerrorstate m_before;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether libical reads the line's name as `name`: the name is what comes
// before the first ';' or ':', without the blanks that end it, in any case.
bool named(const char *line, const char *name)
{
    const size_t length = std::strlen(name);
    if (strncasecmp(line, name, length) != 0)
        return false;
    const char *after = line + length;
    while (isBlank(*after))
        ++after;
    return *after == ':' || *after == ';';
}

} // namespace

void ICalendarComponentStream::parse(const QByteArray &text, const Receiver &receiver)
{
    const MalformedDataKept kept;
    StringLines lines;
    lines.text = text.constData();
    // Only its reading of lines (folded ones joined) is used; the other two
    // are given the lines, the inner one those of a component of a
    // top-level one that are not plain, which it answers as a whole once it
    // ends.
    const OwnedParser reader(icalparser_new());
    const OwnedParser top(icalparser_new());
    const OwnedParser inner(icalparser_new());
    icalparser_set_gen_data(reader.get(), &lines);
    PlainComponentBuilder plain;
    // Those of the inner component being read, kept till its END. One the
    // text never ends is never answered, as in a parse of the whole text.
    std::vector<OwnedBuffer> component;
    std::vector<const char *> componentLines;
    // Nesting as libical counts it: an END before any BEGIN does not go
    // below the top.
    int level = 0;
    const auto nextLine = [&reader] {
        return OwnedBuffer(icalparser_get_line(reader.get(), icalparser_string_line_generator));
    };
    for (OwnedBuffer line = nextLine(); line; line = nextLine()) {
        const bool begins = named(line.get(), "BEGIN");
        const bool innerLine = level >= 2 || (level == 1 && begins);
        if (begins)
            ++level;
        else if (named(line.get(), "END"))
            level = std::max(level - 1, 0);
        if (!innerLine) {
            if (icalcomponent *made = icalparser_add_line(top.get(), line.get()))
                receiver.topLevel(made);
            continue;
        }
        componentLines.push_back(line.get());
        component.push_back(std::move(line));
        if (level > 1)
            continue;
        if (icalcomponent *made = plain.build(componentLines)) {
            receiver.inner(made);
        } else {
            for (const OwnedBuffer &each : component)
                if (icalcomponent *made = icalparser_add_line(inner.get(), each.get()))
                    receiver.inner(made);
        }
        component.clear();
        componentLines.clear();
    }
}
