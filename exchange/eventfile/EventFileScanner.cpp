#include "exchange/eventfile/EventFileScanner.h"

EventFileScanner::EventFileScanner(QStringView text, QChar delimiter)
    : m_lineBreak(text.contains(u'\n') ? u'\n' : u'\r')
    , m_delimiter(delimiter)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(m_lineBreak, start);
        if (end < 0)
            end = text.size();
        m_lines.append(text.sliced(start, end - start));
        start = end + 1;
    }
}

QStringView EventFileScanner::lineBody(qsizetype index) const
{
    const QStringView line = m_lines.at(index);
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

std::optional<EventFileRecord> EventFileScanner::next()
{
    while (m_next < m_lines.size()) {
        const QStringView first = lineBody(m_next);
        if (first.trimmed().isEmpty() || first.startsWith(u'#')) {
            ++m_next;
            continue;
        }
        EventFileRecord record;
        record.line = int(m_next + 1);
        // A row whose title never closes reads again from the line after its
        // first: the lines it swallowed are rows of their own.
        const qsizetype resume = m_next + 1;
        qsizetype index = m_next;
        qsizetype characters = 0;
        bool inQuotes = false;
        QString title = QStringLiteral("");
        std::optional<QStringView> rest;
        while (!rest) {
            const QStringView line = lineBody(index);
            characters += m_lines.at(index).size() + 1;
            if (line.contains(QChar(u'\0')))
                record.fault = EventFileRecord::Fault::NulCharacter;
            for (qsizetype at = 0; at < line.size(); ++at) {
                const QChar c = line.at(at);
                if (c == u'"') {
                    inQuotes = !inQuotes;
                    record.titleQuoted = true;
                } else if (c == u'\\') {
                    // Taken as it is; a backslash that ends the line is dropped.
                    if (++at < line.size())
                        title.append(line.at(at));
                } else if (c == m_delimiter && !inQuotes) {
                    rest = line.sliced(at + 1);
                    break;
                } else {
                    title.append(c);
                }
            }
            if (rest || !inQuotes) {
                rest = rest.value_or(QStringView());
                break;
            }
            if (index + 1 >= m_lines.size() || index + 1 - m_next >= MostLinesOfRow || characters > MostCharactersOfRow) {
                record.fault = EventFileRecord::Fault::UnclosedQuote;
                m_next = resume;
                return record;
            }
            // Inside quotes the line break is the title's own, as it was written.
            title.append(m_lines.at(index).sliced(line.size()));
            title.append(m_lineBreak);
            ++index;
        }
        m_next = index + 1;
        record.title = title;
        record.fields = splitFields(*rest);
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
    for (const QChar c : rest) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            field.quoted = true;
        } else if (c == m_delimiter && !inQuotes) {
            fields.append(field);
            field = {};
        } else {
            field.text.append(c);
        }
    }
    fields.append(field);
    return fields;
}
