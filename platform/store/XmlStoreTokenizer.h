#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

// Reads the XML of a store file a token at a time: UTF-8 bytes in, element
// names, attribute values and texts out as UTF-8 bytes, with references,
// line ends and attribute whitespace already resolved as XML says.
//
// It checks as it goes and stops at the first fault, with the line it was
// found on: malformed UTF-8, characters XML cannot carry, tags that do not
// nest, text or a second element beside the root, misplaced "<" or "&",
// repeated attributes. A store needs no document type, so none is allowed,
// nor any entity beyond the five predefined ones; namespaces are unused and
// a name with a colon is refused; a store is written in UTF-8, and an XML
// declaration naming another encoding is refused.
//
// The file is read in chunks as tokens are asked for; a token is parsed once
// it is whole in the buffer. A token longer than a chunk grows the buffer by
// at least its own length each time, so however long it is, its bytes are
// scanned a bounded number of times over.
class XmlStoreTokenizer
{
public:
    enum class Token { StartElement, EndElement, Text, EndOfDocument, Invalid };

    explicit XmlStoreTokenizer(QIODevice *device);
    ~XmlStoreTokenizer();

    // Comments, processing instructions, the XML declaration and white space
    // beside the root are passed over; an empty element gives a start and an
    // end. Text may come in several tokens (split by comments, CDATA
    // sections). After Invalid or EndOfDocument, the same again.
    Token next();

    // Of the element that starts or ends: the views live until next().
    QByteArrayView name() const { return m_name; }
    bool isNamed(QLatin1StringView name) const { return spells(m_name, name); }
    // An absent attribute reads as empty. Inline, as spells is: a store's
    // reader asks each of its millions of elements for several attributes
    // by names of a byte or a few, most of them absent.
    QByteArrayView attribute(QLatin1StringView name) const
    {
        for (size_t i = 0; i < m_attributes.size(); ++i)
            if (spells(m_attributes[i].name, name))
                return attributeValue(qsizetype(i));
        return {};
    }
    qsizetype attributeCount() const { return qsizetype(m_attributes.size()); }
    QByteArrayView attributeName(qsizetype index) const { return m_attributes[size_t(index)].name; }
    QByteArrayView attributeValue(qsizetype index) const
    {
        const Attribute &attribute = m_attributes[size_t(index)];
        const char *value =
            attribute.verbatimValue ? attribute.verbatimValue : m_decodedValues.data() + attribute.valueStart;
        return QByteArrayView(value, attribute.valueSize);
    }
    QByteArrayView text() const { return m_text; }

    // Where the current token starts, or where the fault was found.
    qint64 lineNumber() const;
    // The same as a byte offset in the file.
    qint64 position() const { return m_dropped + m_lineAt; }
    QString errorString() const { return m_error; }

    // Whether `bytes` are `name`'s. A store's names and markers are a byte
    // or a few, compared for each of its millions of tokens: a byte at a
    // time here, not by a library call as QByteArrayView's == makes.
    static bool spells(QByteArrayView bytes, QLatin1StringView name)
    {
        if (bytes.size() != name.size())
            return false;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (bytes[i] != name[i])
                return false;
        return true;
    }

private:
    // Passed: the bytes of something that is no token were read.
    enum class Step { Done, Passed, NeedMore, Failed };
    struct Attribute
    {
        QByteArrayView name;
        // The value where it stands in the file; null when it had to be
        // decoded, into m_decodedValues from valueStart.
        const char *verbatimValue;
        qsizetype valueStart;
        qsizetype valueSize;
    };

    Step scanToken();
    Step scanText(const char *start);
    Step scanMarkup(const char *start);
    Step scanStartTag(const char *start);
    // A store's tags by the million are ASCII names and values that need no
    // decoding: read in one pass, without first finding the tag's end. Null
    // for any other tag, a damaged one or one cut by the buffer's end, which
    // readStartTag reads.
    const char *readPlainStartTag(const char *start, bool *empty);
    Step readStartTag(const char *start, bool *empty, const char **tagEnd);
    Step scanEndTag(const char *start);
    Step scanComment(const char *start);
    Step scanProcessingInstruction(const char *start);
    Step scanCData(const char *start);
    bool readDeclaration(const char *from, const char *end);
    bool readAttributes(const char *from, const char *end);
    bool checkRepeatedAttributes(const char *tag);
    std::optional<QByteArrayView> repeatedAmongFewAttributes() const;
    void closeElement();
    // Decodes [from, end), appending to `into` unless *verbatim says the
    // bytes stand as they are: references resolved, line ends normalised,
    // an attribute value's white space made spaces. Literal: a CDATA section.
    enum class Context { Text, AttributeValue, Literal };
    bool decode(const char *from, const char *end, Context context, std::string &into, bool *verbatim);
    // After the reference at `from`, or null.
    const char *readReference(const char *from, const char *end, std::string &into);
    // Checks [from, end) holds only characters XML allows.
    bool checkCharacters(const char *from, const char *end);
    // After the name at `from`, or null.
    const char *readName(const char *from, const char *end);

    // The end of the first `delimiter` at or after `from`, or null.
    const char *find(const char *from, QByteArrayView delimiter) const;
    const char *dataEnd() const { return m_buffer.constData() + m_end; }
    // Keeps the unread bytes and reads more after them.
    bool fill();
    Step fail(const char *at, const QString &message);
    bool refuse(const char *at, const QString &message);
    // The token, or what is no token, is read up to `end`.
    Step done(Token token, const char *start, const char *end);
    Step passed(const char *end);

    QIODevice *m_device;
    QByteArray m_buffer;
    // The unread bytes of m_buffer are [m_begin, m_end).
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    // The bytes of the file before the buffer's.
    qint64 m_dropped = 0;
    bool m_deviceAtEnd = false;

    enum class Place { Start, BeforeDeclaration, BeforeRoot, InRoot, AfterRoot };
    Place m_place = Place::Start;
    // The names of the open elements, one after another. The tokenizer's
    // buffers are std::string: clearing and appending to one is inline, where
    // QByteArray's are calls, made several times for each of a store's
    // millions of tokens.
    std::string m_openNames;
    std::vector<qsizetype> m_openNameStarts;
    // An empty element's start was given, its end is next.
    bool m_emptyElementOpen = false;

    Token m_token = Token::Invalid;
    QByteArrayView m_name;
    std::vector<Attribute> m_attributes;
    // For checking a tag of many attributes for repeats.
    std::vector<std::string_view> m_sortedNames;
    std::string m_decodedValues;
    QByteArrayView m_text;
    std::string m_decodedText;
    QString m_error;

    // Lines are counted only when asked for, as far as m_lineAt, and what
    // was counted is kept for the next question.
    qsizetype m_lineAt = 0;
    mutable qsizetype m_linesCountedTo = 0;
    mutable qint64 m_linesBefore = 1;
};
