#include "exchange/calendars/ICalendarComponentStream.h"

#include "exchange/calendars/ICalendarLineReader.h"
#include "exchange/calendars/LibicalOwned.h"
#include "exchange/calendars/PlainComponentBuilder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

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

// Where the value of a line named `name` begins, as libical reads names:
// what comes before the first ';' or ':', without the blanks that end it,
// in any case; null for a line of another name.
const char *valueNamed(const char *line, const char *name)
{
    const size_t length = std::strlen(name);
    if (strncasecmp(line, name, length) != 0)
        return nullptr;
    const char *after = line + length;
    while (isBlank(*after))
        ++after;
    return *after == ':' || *after == ';' ? after + 1 : nullptr;
}

// The kind a BEGIN line opens.
icalcomponent_kind openedKind(const char *line)
{
    const char *value = valueNamed(line, "BEGIN");
    return value ? icalcomponent_string_to_kind(value) : ICAL_NO_COMPONENT;
}

// A component being read: its kind and the line its BEGIN line starts on.
struct Opened
{
    icalcomponent_kind kind = ICAL_NO_COMPONENT;
    int line = 0;
};

} // namespace

void ICalendarComponentStream::parse(QByteArrayView text, const Receiver &receiver)
{
    const MalformedDataKept kept;
    ICalendarLineReader reader(text, receiver.stopped);
    // The top-level lines go to one parser; the lines of a component of a
    // top-level one that is not plain go to the other, which answers it as
    // a whole once it ends.
    const OwnedParser top(icalparser_new());
    const OwnedParser inner(icalparser_new());
    PlainComponentBuilder plain;
    // Those of the inner component being read, kept till its END.
    std::vector<std::string> component;
    std::vector<const char *> componentLines;
    Opened topLevel;
    Opened innerOne;
    // Nesting as libical counts it: an END before any BEGIN does not go
    // below the top.
    int level = 0;
    // ENDs of nothing begun, which libical would tell on the error output
    // line by line, a million times for a million of them: left out and
    // told with the lines the reader leaves out.
    QList<int> endsOfNothing;
    std::string line;
    const auto stopped = [&receiver] { return receiver.stopped && receiver.stopped(); };
    for (int read = 1; reader.next(line); ++read) {
        if (read % LinesBetweenStopChecks == 0 && stopped())
            return;
        const bool begins = valueNamed(line.c_str(), "BEGIN");
        const int depth = begins ? level + 1 : level;
        if (begins) {
            ++level;
        } else if (valueNamed(line.c_str(), "END")) {
            if (level == 0) {
                endsOfNothing.append(reader.lineNumber());
                continue;
            }
            --level;
        }
        if (depth > MostNesting)
            continue;
        if (depth < 2) {
            if (begins)
                topLevel = {openedKind(line.c_str()), reader.lineNumber()};
            if (icalcomponent *made = icalparser_add_line(top.get(), line.data()))
                receiver.topLevel(made, topLevel.line);
            continue;
        }
        if (component.empty())
            innerOne = {openedKind(line.c_str()), reader.lineNumber()};
        component.push_back(std::move(line));
        if (level > 1)
            continue;
        componentLines.clear();
        for (const std::string &each : component)
            componentLines.push_back(each.c_str());
        if (icalcomponent *made = plain.build(componentLines)) {
            receiver.inner(made, innerOne.line);
        } else {
            // A component of a million lines (dates left out, one a line)
            // is given to libical at its end: Cancel is heard within it too.
            for (size_t given = 0; given < component.size(); ++given) {
                if (given % LinesBetweenStopChecks == LinesBetweenStopChecks - 1 && stopped())
                    return;
                if (icalcomponent *made = icalparser_add_line(inner.get(), component[given].data()))
                    receiver.inner(made, innerOne.line);
            }
        }
        component.clear();
    }
    // The lines ended early for a stop: nothing more is told.
    if (stopped())
        return;
    if (receiver.datesLeftOutLines && !reader.datesLeftOutLines().isEmpty())
        receiver.datesLeftOutLines(reader.datesLeftOutLines());
    if (receiver.droppedLines && !(reader.droppedLines().isEmpty() && endsOfNothing.isEmpty())) {
        QList<int> dropped = reader.droppedLines() + endsOfNothing;
        std::sort(dropped.begin(), dropped.end());
        receiver.droppedLines(dropped);
    }
    if (!component.empty())
        receiver.unfinished(innerOne.kind, innerOne.line);
    if (level == 0)
        return;
    if (topLevel.kind != ICAL_VCALENDAR_COMPONENT) {
        receiver.unfinished(topLevel.kind, topLevel.line);
        return;
    }
    std::string end = "END:VCALENDAR";
    if (icalcomponent *made = icalparser_add_line(top.get(), end.data()))
        receiver.topLevel(made, topLevel.line);
}
