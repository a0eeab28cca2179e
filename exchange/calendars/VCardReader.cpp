#include "exchange/calendars/VCardReader.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

struct ContentLine
{
    QByteArray name;
    QList<QPair<QByteArray, QByteArray>> parameters;
    QByteArray value;

    QByteArray parameter(const QByteArray &key) const
    {
        for (const auto &[name, value] : parameters)
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    // vCard 2.1 may give the encoding without its key ("QUOTED-PRINTABLE").
    bool encodedAs(const QByteArray &encoding) const
    {
        for (const auto &[name, given] : parameters)
            if ((name.isEmpty() || name.compare("ENCODING", Qt::CaseInsensitive) == 0) &&
                given.compare(encoding, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

// Where the value of a content line starts: after its first colon outside
// quotes; -1 when there is none.
qsizetype valueColon(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype index = 0; index < line.size(); ++index) {
        if (line.at(index) == '"')
            quoted = !quoted;
        else if (line.at(index) == ':' && !quoted)
            return index;
    }
    return -1;
}

// A content line with its folds undone.
struct UnfoldedLine
{
    // At most the longest line a card may hold.
    QByteArray text;
    // The whole unfolded line's length, also when the text kept is shorter.
    qsizetype size = 0;
};

// The unfolded lines of a text, one at a time: a line that starts with a
// space or tab continues the one before; a QUOTED-PRINTABLE value ending in
// "=" goes on on the next line. Only the line at hand is kept, and no more of
// it than a card may hold: a text of nothing but line breaks, or a value
// folded over millions of lines, is read in one pass.
class UnfoldedLines
{
public:
    explicit UnfoldedLines(const QByteArray &text)
        : m_text(text)
    {
    }

    std::optional<UnfoldedLine> next()
    {
        if (m_next > m_text.size())
            return std::nullopt;
        UnfoldedLine line;
        m_endsWithEquals = false;
        append(line, takeLine());
        std::optional<bool> quotedPrintable;
        while (m_next <= m_text.size()) {
            const QByteArrayView following = lineAt(m_next).line;
            if (following.startsWith(' ') || following.startsWith('\t')) {
                append(line, takeLine().sliced(1));
                continue;
            }
            if (!m_endsWithEquals)
                break;
            // Decided once the line's value has begun: only its name and
            // parameters may name the encoding.
            if (!quotedPrintable) {
                const qsizetype colon = valueColon(line.text);
                if (colon < 0)
                    break;
                quotedPrintable = line.text.first(colon).toUpper().contains("QUOTED-PRINTABLE");
            }
            if (!*quotedPrintable)
                break;
            if (line.text.size() == line.size)
                line.text.chop(1);
            --line.size;
            append(line, takeLine());
        }
        return line;
    }

private:
    struct Found
    {
        // Without its line end.
        QByteArrayView line;
        // Where the line after it begins; past the text after the last.
        qsizetype next;
    };

    Found lineAt(qsizetype start) const
    {
        const qsizetype feed = m_text.indexOf('\n', start);
        const qsizetype end = feed < 0 ? m_text.size() : feed;
        const QByteArrayView line = QByteArrayView(m_text).sliced(start, end - start);
        return {line.endsWith('\r') ? line.chopped(1) : line, end + 1};
    }

    QByteArrayView takeLine()
    {
        const Found found = lineAt(m_next);
        m_next = found.next;
        return found.line;
    }

    void append(UnfoldedLine &line, QByteArrayView part)
    {
        const qsizetype room = std::max<qsizetype>(VCardReader::LongestLine - line.text.size(), 0);
        line.text.append(part.first(std::min(room, part.size())));
        line.size += part.size();
        if (!part.isEmpty())
            m_endsWithEquals = part.endsWith('=');
    }

    const QByteArray &m_text;
    qsizetype m_next = 0;
    bool m_endsWithEquals = false;
};

std::optional<ContentLine> contentLine(const QByteArray &line)
{
    const qsizetype colon = valueColon(line);
    if (colon <= 0)
        return std::nullopt;
    ContentLine read;
    const QList<QByteArray> head = line.left(colon).split(';');
    read.name = head.first().trimmed().toUpper();
    // Grouped properties ("item1.BDAY") are the property itself.
    if (const qsizetype dot = read.name.lastIndexOf('.'); dot >= 0)
        read.name = read.name.mid(dot + 1);
    for (qsizetype index = 1; index < head.size(); ++index) {
        const QByteArray &parameter = head.at(index);
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0)
            read.parameters.append({QByteArray(), parameter.trimmed()});
        else
            read.parameters.append({parameter.left(equals).trimmed(), parameter.mid(equals + 1).trimmed().replace('"', "")});
    }
    read.value = line.mid(colon + 1);
    return read;
}

QByteArray quotedPrintable(const QByteArray &value)
{
    QByteArray decoded;
    for (qsizetype index = 0; index < value.size(); ++index) {
        if (value.at(index) == '=' && index + 2 < value.size()) {
            bool ok = false;
            const int byte = value.mid(index + 1, 2).toInt(&ok, 16);
            if (ok) {
                decoded += char(byte);
                index += 2;
                continue;
            }
        }
        decoded += value.at(index);
    }
    return decoded;
}

QString decodedText(const ContentLine &line)
{
    QByteArray bytes = line.value;
    if (line.encodedAs("QUOTED-PRINTABLE"))
        bytes = quotedPrintable(bytes);
    const QByteArray charset = line.parameter("CHARSET");
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// Splits a structured value at unescaped `separator` and unescapes each part.
QStringList components(const QString &value, QChar separator)
{
    QStringList parts{QString()};
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar c = value.at(index);
        if (c == u'\\' && index + 1 < value.size()) {
            const QChar next = value.at(++index);
            parts.last() += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else if (c == separator) {
            parts.append(QString());
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

QString unescaped(const QString &value)
{
    return components(value, QChar()).join(QString());
}

QString identifierFrom(const QString &n, const QString &fn, const QString &org)
{
    const QByteArray hash =
        QCryptographicHash::hash((n + u'\x1f' + fn + u'\x1f' + org).toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("vcard-") + QString::fromLatin1(hash.toHex());
}

class CardReading
{
public:
    explicit CardReading(int position) { m_person.position = position; }

    void take(const ContentLine &line)
    {
        if (line.name == "PHOTO" || line.name == "LOGO" || line.name == "SOUND" || line.name == "KEY")
            return;
        if (line.name == "N") {
            m_n = decodedText(line);
            const QStringList parts = components(m_n, u';');
            m_person.lastName = parts.value(0).trimmed();
            m_person.firstName = parts.value(1).trimmed();
        } else if (line.name == "FN") {
            m_fn = decodedText(line);
            m_person.formattedName = unescaped(m_fn).trimmed();
        } else if (line.name == "ORG") {
            m_org = decodedText(line);
            m_person.organisation = components(m_org, u';').value(0).trimmed();
        } else if (line.name == "UID") {
            m_person.identifier = unescaped(decodedText(line)).trimmed();
        } else if (line.name == "BDAY" && m_person.birthday.isNull()) {
            m_person.birthdayGiven = true;
            m_person.birthday = VCardReader::birthday(decodedText(line).trimmed(), &m_person.birthdayHasYear);
            withoutOmittedYear(line.parameter("X-APPLE-OMIT-YEAR"));
        }
    }

    // Address books that cannot store a date without a year write a stand-in
    // year and name it in this parameter: that year is no birth year.
    void withoutOmittedYear(const QByteArray &omittedYear)
    {
        if (!m_person.birthdayHasYear || omittedYear.isEmpty() || omittedYear.toInt() != m_person.birthday.year())
            return;
        m_person.birthdayHasYear = false;
        m_person.birthday = VCardReader::birthday(m_person.birthday.toString(QStringLiteral("--MMdd")), &m_person.birthdayHasYear);
    }

    VCardPerson finish()
    {
        if (m_person.identifier.isEmpty())
            m_person.identifier = identifierFrom(m_n, m_fn, m_org);
        return m_person;
    }

private:
    VCardPerson m_person;
    QString m_n;
    QString m_fn;
    QString m_org;
};

} // namespace

QDate VCardReader::birthday(const QString &value, bool *hasYear)
{
    *hasYear = false;
    static const QRegularExpression withYear(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})(T.*)?$"));
    static const QRegularExpression withoutYear(QStringLiteral("^--(\\d{2})-?(\\d{2})(T.*)?$"));
    if (const QRegularExpressionMatch match = withYear.match(value); match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        *hasYear = date.isValid();
        return date;
    }
    if (const QRegularExpressionMatch match = withoutYear.match(value); match.hasMatch()) {
        // A leap year, so 29 February is a day; the importer puts in the year.
        return QDate(2000, match.captured(1).toInt(), match.captured(2).toInt());
    }
    return {};
}

QString VCardReader::displayName(const VCardPerson &person)
{
    if (!person.firstName.isEmpty() && !person.lastName.isEmpty())
        return person.firstName + u' ' + person.lastName;
    if (!person.firstName.isEmpty())
        return person.firstName;
    if (!person.lastName.isEmpty())
        return person.lastName;
    if (!person.formattedName.isEmpty())
        return person.formattedName;
    return person.organisation;
}

VCardFile VCardReader::read(const QByteArray &text, const std::atomic_bool *stop)
{
    VCardFile file;
    if (text.size() > LargestText)
        return file;
    std::optional<CardReading> card;
    bool cardDamaged = false;
    qsizetype cardSize = 0;
    int position = 0;
    UnfoldedLines lines(text);
    for (int read = 1; const std::optional<UnfoldedLine> unfolded = lines.next(); ++read) {
        if (read % LinesBetweenStopChecks == 0 && stop && stop->load(std::memory_order_relaxed))
            return file;
        const QByteArray line = unfolded->text.trimmed();
        const QByteArray upper = line.left(12).toUpper();
        if (upper.startsWith("BEGIN:VCARD")) {
            card.emplace(++position);
            cardDamaged = false;
            cardSize = 0;
            continue;
        }
        if (!card)
            continue;
        if (upper.startsWith("END:VCARD")) {
            if (cardDamaged)
                file.skipped.append(position);
            else
                file.people.append(card->finish());
            card.reset();
            continue;
        }
        cardSize += unfolded->size;
        if (unfolded->size > LongestLine || cardSize > LargestCard) {
            cardDamaged = true;
            continue;
        }
        if (cardDamaged || line.isEmpty())
            continue;
        if (const std::optional<ContentLine> content = contentLine(line))
            card->take(*content);
    }
    if (card)
        file.skipped.append(position);
    return file;
}
