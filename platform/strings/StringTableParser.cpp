#include "platform/strings/StringTableParser.h"

#include "platform/strings/StringTable.h"

namespace {

bool isUnquotedCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'-' || c == u'$' || c == u':' || c == u'/';
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

StringTableParser::StringTableParser(const QString &text)
    : m_text(text)
{
    if (m_text.startsWith(QChar::ByteOrderMark))
        m_position = 1;
}

bool StringTableParser::parse(StringTable &table, QString *error)
{
    bool parsed = true;
    while (parsed && skipSpaceAndComments() && !atEnd()) {
        const std::optional<QString> key = readString();
        std::optional<QString> value = key;
        if (key && skipSpaceAndComments() && peek() == u'=') {
            take();
            if (skipSpaceAndComments())
                value = readString();
        }
        parsed = key && value && skipSpaceAndComments() && expect(u';');
        if (parsed)
            table.m_entries.insert(*key, *value);
    }
    if (!m_error.isEmpty() && error)
        *error = QStringLiteral("line %1: %2").arg(m_line).arg(m_error);
    return m_error.isEmpty();
}

bool StringTableParser::skipSpaceAndComments()
{
    while (!atEnd()) {
        if (peek().isSpace()) {
            take();
        } else if (peek() == u'/' && peek(1) == u'/') {
            while (!atEnd() && peek() != u'\n')
                take();
        } else if (peek() == u'/' && peek(1) == u'*') {
            take();
            take();
            while (!atEnd() && !(peek() == u'*' && peek(1) == u'/'))
                take();
            if (atEnd())
                return fail(QStringLiteral("unclosed comment"));
            take();
            take();
        } else {
            break;
        }
    }
    return true;
}

std::optional<QString> StringTableParser::readString()
{
    if (peek() == u'"')
        return readQuotedString();
    QString word;
    while (!atEnd() && isUnquotedCharacter(peek()))
        word.append(take());
    if (word.isEmpty()) {
        fail(atEnd() ? QStringLiteral("unexpected end of the table")
                     : QStringLiteral("unexpected character '%1'").arg(peek()));
        return std::nullopt;
    }
    return word;
}

std::optional<QString> StringTableParser::readQuotedString()
{
    take();
    QString text;
    while (!atEnd() && peek() != u'"') {
        if (peek() != u'\\') {
            text.append(take());
            continue;
        }
        take();
        const std::optional<QChar> escaped = readEscape();
        if (!escaped)
            return std::nullopt;
        text.append(*escaped);
    }
    if (!expect(u'"'))
        return std::nullopt;
    return text;
}

std::optional<QChar> StringTableParser::readEscape()
{
    if (atEnd()) {
        fail(QStringLiteral("unclosed string"));
        return std::nullopt;
    }
    const QChar c = take();
    switch (c.unicode()) {
    case 'n':
        return QChar(u'\n');
    case 't':
        return QChar(u'\t');
    case 'r':
        return QChar(u'\r');
    case 'U':
    case 'u': {
        char16_t code = 0;
        for (int digit = 0; digit < 4; ++digit) {
            const int nibble = hexValue(peek());
            if (nibble < 0) {
                fail(QStringLiteral("\\%1 needs four hexadecimal digits").arg(c));
                return std::nullopt;
            }
            code = char16_t(code * 16 + nibble);
            take();
        }
        return QChar(code);
    }
    default:
        // \" \\ \' and anything unknown stand for the character itself.
        return c;
    }
}

bool StringTableParser::expect(QChar c)
{
    if (atEnd())
        return fail(c == u'"' ? QStringLiteral("unclosed string") : QStringLiteral("missing '%1' at the end").arg(c));
    if (peek() != c)
        return fail(QStringLiteral("expected '%1', found '%2'").arg(c).arg(peek()));
    take();
    return true;
}

bool StringTableParser::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
    return false;
}

bool StringTableParser::atEnd() const
{
    return m_position >= m_text.size();
}

QChar StringTableParser::peek(qsizetype ahead) const
{
    return m_position + ahead < m_text.size() ? m_text.at(m_position + ahead) : QChar();
}

QChar StringTableParser::take()
{
    const QChar c = m_text.at(m_position++);
    if (c == u'\n')
        ++m_line;
    return c;
}
