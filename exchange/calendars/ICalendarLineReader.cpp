/*
 * Turns iCalendar text into unfolded lines, one for each call of next, which first empties a queue
 * of waiting pieces and only then reads on in the text. A line read is unfolded, tested, charged
 * against the dates still allowed, and then split or replaced by a mark if need be. The position
 * in the text, the dates left and the queue carry over from call to call, so one reader goes
 * through its text once, from front to back.
 */
#include "exchange/calendars/ICalendarLineReader.h"

#include "exchange/calendars/LibicalOwned.h"
#include "exchange/calendars/UnreadableValueMark.h"
#include "model/RecurrenceRuleLimits.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <strings.h>
#include <cwctype>

namespace {

// As libical's reader tells the blanks that end a line: its own test of a
// character, given the same value.
bool endsAsBlank(char c)
{
    // Cast straight from char: where char is signed, a byte of 0x80 or more becomes a huge value,
    // not 128 to 255, so a step through unsigned char would change the answer.
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// Whether a line's name (what comes before its first ';' or ':') is one
// of `names`, in any case.
bool namedOneOf(const std::string &line, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const size_t length = std::strlen(name);
        // The size test keeps line[length] in range, and the delimiter test keeps a longer name
        // that begins the same from matching.
        if (line.size() > length && strncasecmp(line.c_str(), name, length) == 0 &&
            (line[length] == ';' || line[length] == ':'))
            return true;
    }
    return false;
}

// Where a line's value begins: after the first ':' outside a quoted
// parameter value; `parameters` counts the ';' before it.
size_t valueStartOf(const std::string &line, int *parameters = nullptr)
{
    bool quoted = false;
    for (size_t index = 0; index < line.size(); ++index) {
        if (line[index] == '"')
            quoted = !quoted;
        else if (line[index] == ':' && !quoted)
            return index + 1;
        else if (line[index] == ';' && !quoted && parameters)
            ++*parameters;
    }
    return std::string::npos;
}

bool canBeGivenToLibical(const std::string &line)
{
    int parameters = 0;
    // Only the count matters here; a line without a value has all its unquoted semicolons counted.
    valueStartOf(line, &parameters);
    return parameters <= ICalendarLineReader::MostParameters && line.find('\0') == std::string::npos;
}

} // namespace

// The text is only viewed, so its bytes must outlive the reader.
ICalendarLineReader::ICalendarLineReader(QByteArrayView text, std::function<bool()> stopped)
    : m_text(text)
    , m_stopped(std::move(stopped))
    , m_lastLineFeed(text.lastIndexOf('\n'))
{
}

bool ICalendarLineReader::next(std::string &line)
{
    if (!m_pieces.empty()) {
        // Pieces keep the line number of the line they were cut from, and their dates are already
        // counted.
        line = std::move(m_pieces.front());
        m_pieces.pop_front();
        return true;
    }
    for (int passedOver = 1;; ++passedOver) {
        if (m_position >= m_text.size())
            return false;
        // The count starts anew with each call, so only a long run of left-out lines gets here; a
        // stop returns the same false as the end of the text.
        if (passedOver % LinesBetweenStopChecks == 0 && m_stopped && m_stopped())
            return false;
        takeLine(line);
        if (!canBeGivenToLibical(line))
            m_droppedLines.append(m_lineNumber);
        else if (takeListedDates(line))
            break;
    }
    splitLongDateList(line);
    markUnfitRule(line);
    return true;
}

bool ICalendarLineReader::takeListedDates(std::string &line)
{
    if (!namedOneOf(line, {"EXDATE", "RDATE"}))
        return true;
    const size_t valueStart = valueStartOf(line);
    if (valueStart == std::string::npos)
        return true;
    if (m_listedDatesLeft == 0) {
        m_datesLeftOutLines.append(m_lineNumber);
        return false;
    }
    // Kept up to the comma after the last date there is room for.
    qsizetype listed = 1;
    for (size_t index = valueStart; index < line.size(); ++index) {
        if (line[index] != ',')
            continue;
        // With 2 dates left, a list of three is cut at its second comma; a list of exactly two has
        // no such comma and stays whole, untold.
        if (listed == m_listedDatesLeft) {
            line.resize(index);
            m_datesLeftOutLines.append(m_lineNumber);
            break;
        }
        ++listed;
    }
    m_listedDatesLeft -= listed;
    return true;
}

void ICalendarLineReader::takeLine(std::string &line)
{
    line.clear();
    m_lineNumber = m_physicalLines + 1;
    takePhysicalLine(line, 0);
    // More than one character is asked for so that back() still has one to look at after the line
    // feed is popped.
    while (line.size() > 1 && line.back() == '\n' && continuationFollows()) {
        line.pop_back();
        if (line.back() == '\r')
            line.pop_back();
        takePhysicalLine(line, 1);
    }
    if (line.size() > 1 && line.back() == '\n') {
        line.pop_back();
        if (line.back() == '\r')
            line.pop_back();
    }
    while (line.size() > 1 && endsAsBlank(line.back()))
        line.pop_back();
}

void ICalendarLineReader::splitLongDateList(std::string &line)
{
    if (!namedOneOf(line, {"EXDATE", "RDATE"}))
        return;
    const size_t valueStart = valueStartOf(line);
    if (valueStart == std::string::npos ||
        std::count(line.begin() + qsizetype(valueStart), line.end(), ',') < MostValuesALine)
        return;
    const std::string head = line.substr(0, valueStart);
    size_t pieceStart = valueStart;
    size_t firstPieceEnd = line.size();
    int values = 0;
    for (size_t index = valueStart; index < line.size(); ++index) {
        // A list of 600 values is cut at commas 250 and 500: the line keeps 250, and pieces of 250
        // and 100 follow.
        if (line[index] != ',' || ++values % MostValuesALine != 0)
            continue;
        if (pieceStart != valueStart)
            m_pieces.push_back(head + line.substr(pieceStart, index - pieceStart));
        else
            firstPieceEnd = index;
        pieceStart = index + 1;
    }
    m_pieces.push_back(head + line.substr(pieceStart));
    // Shortened last, since the pieces are copied out of the line.
    line.resize(firstPieceEnd);
}

void ICalendarLineReader::markUnfitRule(std::string &line)
{
    if (!namedOneOf(line, {"RRULE"}))
        return;
    const size_t valueStart = valueStartOf(line);
    if (valueStart == std::string::npos)
        return;
    const QString rule = QString::fromUtf8(line.data() + valueStart, qsizetype(line.size() - valueStart));
    if (RecurrenceRuleLimits::refusedPart(rule, std::numeric_limits<short>::max()).isNull())
        return;
    // One libical cannot read either (COUNT=0) it marks itself, as a parse
    // of the whole text does.
    if (OwnedRecurrence(line.c_str() + valueStart).rule().freq == ICAL_NO_RECURRENCE)
        return;
    line = "X-LIC-ERROR;X-LIC-ERRORTYPE=VALUE-PARSE-ERROR:" +
           UnreadableValueMark::text(ICAL_RRULE_PROPERTY, ICAL_RECUR_VALUE);
}

void ICalendarLineReader::takePhysicalLine(std::string &into, qsizetype skip)
{
    const char *begin = m_text.data() + m_position;
    const size_t rest = size_t(m_text.size() - m_position);
    size_t length = rest;
    bool endsWithCarriageReturn = false;
    // Up to the last line feed a search must find one; past it none is looked for, so the rest is
    // not searched in vain for each line.
    if (m_position <= m_lastLineFeed) {
        length = size_t(static_cast<const char *>(std::memchr(begin, '\n', rest)) - begin) + 1;
    } else if (const void *carriageReturn = std::memchr(begin, '\r', rest)) {
        length = size_t(static_cast<const char *>(carriageReturn) - begin) + 1;
        endsWithCarriageReturn = true;
    }
    into.append(begin + skip, length - size_t(skip));
    if (endsWithCarriageReturn)
        into.back() = '\n';
    m_position += qsizetype(length);
    ++m_physicalLines;
}

bool ICalendarLineReader::continuationFollows() const
{
    return m_position < m_text.size() && (m_text[m_position] == ' ' || m_text[m_position] == '\t');
}
