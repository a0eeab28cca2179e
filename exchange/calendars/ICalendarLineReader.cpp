#include "exchange/calendars/ICalendarLineReader.h"

#include <cstring>
#include <cwctype>

namespace {

// As libical's reader tells the blanks that end a line: its own test of a
// character, given the same value.
bool endsAsBlank(char c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

} // namespace

ICalendarLineReader::ICalendarLineReader(QByteArrayView text)
    : m_text(text)
{
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        m_text = text.first(nul);
    m_lastLineFeed = m_text.lastIndexOf('\n');
}

bool ICalendarLineReader::next(std::string &line)
{
    if (m_position >= m_text.size())
        return false;
    line.clear();
    m_lineNumber = m_physicalLines + 1;
    takePhysicalLine(line, 0);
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
    return true;
}

void ICalendarLineReader::takePhysicalLine(std::string &into, qsizetype skip)
{
    const char *begin = m_text.data() + m_position;
    const size_t rest = size_t(m_text.size() - m_position);
    size_t length = rest;
    bool endsWithCarriageReturn = false;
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
