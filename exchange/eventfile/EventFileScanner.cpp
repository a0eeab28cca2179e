/*
 * Walks the text once from front to back and gives out a row at a time. next and nextRowLine share
 * nextRow, so both find the same row boundaries and may be called in turn. m_nextLine and
 * m_linesRead move together; line numbers depend on that. The title is walked character by
 * character, as it may run over several lines, and what follows its delimiter goes to splitFields.
 * The scanner holds a view, so the text must outlive it.
 */
#include "exchange/eventfile/EventFileScanner.h"

#include <utility>

namespace {

// The line without the carriage return that may end it.
QStringView lineBody(QStringView line)
{
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

} // namespace

// m_lineBreak must be declared before m_lineCount, which is computed from it. The text "a\nb" has
// one break and an unended last line, so 2 lines; "a\nb\n" also has 2, and an empty text 0.
EventFileScanner::EventFileScanner(QStringView text, QChar delimiter)
    : m_text(text)
    , m_lineBreak(text.contains(u'\n') ? u'\n' : u'\r')
    , m_delimiter(delimiter)
    , m_lineCount(text.count(m_lineBreak) + (text.isEmpty() || text.endsWith(m_lineBreak) ? 0 : 1))
{
}

// The start must not lie past the end of the text; nextRow checks this before each call. A last
// line without a break runs to the end.
QStringView EventFileScanner::lineFrom(qsizetype start) const
{
    const qsizetype end = m_text.indexOf(m_lineBreak, start);
    return m_text.sliced(start, (end < 0 ? m_text.size() : end) - start);
}

std::optional<EventFileRecord> EventFileScanner::next()
{
    return nextRow(Reading::WholeRow);
}

std::optional<int> EventFileScanner::nextRowLine()
{
    const std::optional<EventFileRecord> row = nextRow(Reading::FirstLineOnly);
    return row ? std::optional<int>(row->line) : std::nullopt;
}

std::optional<EventFileRecord> EventFileScanner::nextRow(Reading reading)
{
    const bool readsWholeRow = reading == Reading::WholeRow;
    while (m_nextLine < m_text.size()) {
        const QStringView firstLine = lineFrom(m_nextLine);
        const QStringView first = lineBody(firstLine);
        // A line of nothing but tabs is blank even when tabs are the delimiter. The "#" must be
        // the very first character: " #a" is a row. Lines passed over are still counted, to keep
        // later line numbers right.
        if (first.trimmed().isEmpty() || first.startsWith(u'#')) {
            m_nextLine = nextLineStart(m_nextLine, firstLine);
            ++m_linesRead;
            continue;
        }
        EventFileRecord record;
        record.line = int(m_linesRead + 1);
        record.delimiter = m_delimiter;
        // Moves on through a title's further lines while m_nextLine stays at the first, where an
        // unclosed quote has to go back to.
        qsizetype start = m_nextLine;
        qsizetype linesOfRow = 1;
        qsizetype characters = 0;
        bool inQuotes = false;
        QString title = QStringLiteral("");
        std::optional<QStringView> rest;
        QStringView whole;
        while (!rest) {
            whole = lineFrom(start);
            const QStringView line = lineBody(whole);
            characters += whole.size() + 1;
            // The fault does not end the walk, so further lines of a quoted title are still taken
            // as part of this row.
            if (readsWholeRow && line.contains(QChar(u'\0')))
                record.fault = EventFileRecord::Fault::NulCharacter;
            // With commas, a\,b,1 gives the title "a,b" and leaves "1" for the fields. Quotes only
            // switch the state, so a""b gives "ab"; a quote inside a title needs a backslash.
            for (qsizetype at = 0; at < line.size(); ++at) {
                const QChar c = line.at(at);
                if (c == u'"') {
                    inQuotes = !inQuotes;
                    record.titleQuoted = true;
                } else if (c == u'\\') {
                    // Taken as it is; a backslash that ends the line is dropped.
                    if (++at < line.size() && readsWholeRow)
                        title.append(line.at(at));
                } else if (c == m_delimiter && !inQuotes) {
                    rest = line.sliced(at + 1);
                    break;
                } else if (readsWholeRow) {
                    title.append(c);
                }
            }
            if (rest || !inQuotes) {
                // A null view means that no delimiter was found, and gives no fields. A delimiter
                // at the very end leaves an empty view that is not null, and gives one empty
                // field.
                rest = rest.value_or(QStringView());
                break;
            }
            // Tested only when a line ends with the quote open, so a title may still close on its
            // 100th line. Without the limits, a file of many open quotes would be walked to its
            // end again for each of them.
            if (nextLineStart(start, whole) >= m_text.size() || linesOfRow >= MostLinesOfRow
                || characters > MostCharactersOfRow) {
                // A row whose title never closes reads again from the line
                // after its first: the lines it swallowed are rows of their own.
                record.fault = EventFileRecord::Fault::UnclosedQuote;
                m_nextLine = nextLineStart(m_nextLine, firstLine);
                ++m_linesRead;
                return record;
            }
            // Inside quotes the line break is the title's own, as it was written.
            if (readsWholeRow) {
                // Puts back the carriage return that lineBody cut off, if there was one, so a
                // title in a CR LF file keeps both characters.
                title.append(whole.sliced(line.size()));
                title.append(m_lineBreak);
            }
            start = nextLineStart(start, whole);
            ++linesOfRow;
        }
        m_nextLine = nextLineStart(start, whole);
        m_linesRead += linesOfRow;
        if (readsWholeRow) {
            record.title = title;
            record.fields = splitFields(*rest);
        }
        return record;
    }
    return std::nullopt;
}

QList<EventFileRecord::Field> EventFileScanner::splitFields(QStringView rest) const
{
    QList<EventFileRecord::Field> fields;
    if (rest.isNull())
        return fields;
    EventFileRecord::Field field;
    bool inQuotes = false;
    // A backslash has no special meaning here, unlike in the title. With commas, 1,,"a,b" gives
    // "1", an empty field and a quoted "a,b".
    for (const QChar c : rest) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            field.quoted = true;
        } else if (c == m_delimiter && !inQuotes) {
            // The exchange also clears the quoted flag, which would otherwise carry over to the
            // next field.
            fields.append(std::exchange(field, {}));
            if (fields.size() == MostFields)
                return fields;
        } else {
            field.text.append(c);
        }
    }
    // The last field has no delimiter after it, so it is added here, even when empty.
    fields.append(field);
    return fields;
}
